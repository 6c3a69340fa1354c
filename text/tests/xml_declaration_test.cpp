/*
 * Checks that only a leading XML declaration's encoding is reported, in lower case, and which
 * encoding names count as readable as windows-1252.
 */
#include "text/xml_declaration.h"

#include <gtest/gtest.h>

namespace orvane::text {
namespace {

TEST(XmlDeclaration, NamesTheEncodingInLowerCase)
{
    EXPECT_EQ(declaredXmlEncoding("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<root/>"), "windows-1252");
    EXPECT_EQ(declaredXmlEncoding("<?xml version='1.0' encoding='UTF-8'?><a/>"), "utf-8");
    // No declaration, no encoding in it, or a declaration cut short: nothing.
    EXPECT_EQ(declaredXmlEncoding("<root encoding=\"x\"/>"), "");
    // An encoding attribute after the declaration's closing ?> belongs to an element and is not
    // read.
    EXPECT_EQ(declaredXmlEncoding("<?xml version=\"1.0\"?><root encoding=\"x\"/>"), "");
    // Without a closing quote the name is incomplete, so nothing is returned.
    EXPECT_EQ(declaredXmlEncoding("<?xml version=\"1.0\" encoding=\"windows"), "");
    EXPECT_EQ(declaredXmlEncoding(""), "");
}

TEST(XmlDeclaration, Windows1252ReadsItsSubsetsButNotUnicode)
{
    for (const char* name : {"windows-1252", "cp1252", "iso-8859-1", "latin1", "us-ascii"})
        EXPECT_TRUE(isWindows1252Compatible(name)) << name;
    // Neither Unicode form is a subset of windows-1252, and the empty name names no encoding.
    for (const char* name : {"utf-8", "utf-16", "", "windows-1251"})
        EXPECT_FALSE(isWindows1252Compatible(name)) << name;
}

}  // namespace
}  // namespace orvane::text
