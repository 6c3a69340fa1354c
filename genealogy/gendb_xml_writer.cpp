/*
 * Serialises a genealogy database as an indented XML document, either as one string or as pieces
 * handed to a sink. DocumentWriter walks event types, places, individuals and families in that
 * order. It asks the writer's WriteItem filter about each item, event and reference, and drives
 * IndentedXml, which appends tags and escaped text straight to the shared output string. With a
 * sink, that string is handed over and cleared after any item that leaves it at least kPieceSize
 * long, and the rest is handed over at the end. Write saves WriteToString's result to a file and
 * turns a std::system_error into Fail.
 */
#include "genealogy/gendb_xml.h"

#include "engine/core/base/file_replacement.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace orvane::genealogy {
namespace {

// Writes elements straight into a string in the layout of an indented XML document: one element
// a line, indented by tabs; an element without children closed as "<name />"; text kept on the
// line of its element, and an element that follows text written right after it. Text stops at
// a NUL byte and has "&", "<", ">" and control characters other than tab, line feed and
// carriage return escaped.
class IndentedXml {
public:
    // The declaration is written at construction, so when a sink is used it starts the first
    // piece.
    explicit IndentedXml(std::string& out) : out_(out) { out_ += "<?xml version=\"1.0\"?>\n"; }

    // Example: open("root") then open("places") writes "<root", then ">" (depth 1), a line feed,
    // one tab and "<places". The start tag is left without its ">" until a child, text or close
    // decides how it ends.
    void open(std::string_view name)
    {
        enterOpenElement();
        if (newLine_)
            out_ += '\n';
        if (indent_)
            out_.append(depth_, '\t');
        // After any tag, the next tag starts on a new line at the current depth.
        newLine_ = indent_ = true;
        out_ += '<';
        out_ += name;
        tagOpen_ = true;
    }

    // An attribute of the element just opened.
    void id(std::int32_t value)
    {
        out_ += " id=\"";
        appendNumber(value);
        out_ += '"';
    }

    void text(std::string_view value)
    {
        enterOpenElement();
        // find gives npos when there is no NUL, and substr(0, npos) keeps the whole value.
        appendEscaped(value.substr(0, value.find('\0')));
        // Clearing both flags keeps the closing tag on the text's line, so element("date", "1900")
        // gives "<date>1900</date>".
        newLine_ = indent_ = false;
    }

    void close(std::string_view name)
    {
        // Still open means nothing was written inside, so the element closes itself as "<name />".
        if (tagOpen_) {
            out_ += " />";
            tagOpen_ = false;
        } else {
            // Undoes the increment that enterOpenElement made when the start tag was ended.
            --depth_;
            if (newLine_)
                out_ += '\n';
            if (indent_)
                out_.append(depth_, '\t');
            out_ += "</";
            out_ += name;
            out_ += '>';
        }
        newLine_ = indent_ = true;
    }

    void element(std::string_view name, std::string_view value)
    {
        open(name);
        text(value);
        close(name);
    }

    // close always sets newLine_, so a document that ends with the root's closing tag also ends
    // with a line feed.
    void finish()
    {
        if (newLine_)
            out_ += '\n';
    }

    // Sixteen characters hold any int32, with "-2147483648" taking eleven. The digits go out as
    // they are, with no escaping and no end to an open start tag, so callers use this only inside
    // a start tag (id) or after text has ended it.
    void appendNumber(std::int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        out_.append(digits, end);
    }

private:
    // The first child of an element ends its start tag.
    void enterOpenElement()
    {
        if (!tagOpen_)
            return;
        out_ += '>';
        tagOpen_ = false;
        ++depth_;
    }

    void appendEscaped(std::string_view value)
    {
        std::size_t plain = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto c = static_cast<unsigned char>(value[i]);
            // Only bytes below 32 other than tab, line feed and carriage return count; byte 127
            // and UTF-8 bytes pass unchanged.
            const bool control = c < 32 && c != '\t' && c != '\n' && c != '\r';
            if (!control && c != '&' && c != '<' && c != '>')
                continue;
            // The run of plain bytes since the last escaped one is appended in a single call.
            out_.append(value.substr(plain, i - plain));
            plain = i + 1;
            if (c == '&') {
                out_ += "&amp;";
            } else if (c == '<') {
                out_ += "&lt;";
            } else if (c == '>') {
                out_ += "&gt;";
            } else {
                // c is below 32 here, so two digits always suffice: byte 7 becomes "&#07;" and
                // byte 27 becomes "&#27;".
                const char code[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
                out_.append(code, sizeof code);
            }
        }
        out_.append(value.substr(plain));
    }

    std::string& out_;
    unsigned depth_ = 0;
    // newLine_ and indent_ say whether the next tag starts a new line and is indented; text clears
    // both. depth_ counts elements whose start tag has been ended with ">".
    bool newLine_ = false;
    bool indent_ = true;
    bool tagOpen_ = false;
};

class DocumentWriter {
public:
    // Writes into `out`; with a sink, hands `out` to it whenever it holds a piece's worth of
    // items, and empties it.
    DocumentWriter(const TGenWriter& writer, std::string& out, const TGenXMLWriter::TPieceSink* sink = nullptr)
        : writer_(writer), out_(out), sink_(sink), xml_(out)
    {
    }

    void write()
    {
        const TGenDatabase& db = writer_.Database;
        // Each section element is written even when the filter passes nothing, as for example
        // "<places />".
        xml_.open("root");
        xml_.open("eventtypes");
        for (const TGenEventType* type : db.EventTypes)
            if (writer_.WriteItem(*type)) {
                writeEventType(*type);
                // Pieces are cut only between items, so a piece may end inside any section; only
                // the pieces joined in order form the document.
                handOverFullPiece();
            }
        xml_.close("eventtypes");
        xml_.open("places");
        for (const TGenPlace* place : db.Places)
            if (writer_.WriteItem(*place)) {
                writePlace(*place);
                handOverFullPiece();
            }
        xml_.close("places");
        xml_.open("individuals");
        for (const TGenIndiv* indiv : db.Individuals)
            if (writer_.WriteItem(*indiv)) {
                writeIndiv(*indiv);
                handOverFullPiece();
            }
        xml_.close("individuals");
        xml_.open("families");
        for (const TGenFamily* family : db.Families)
            if (writer_.WriteItem(*family)) {
                writeFamily(*family);
                handOverFullPiece();
            }
        xml_.close("families");
        xml_.close("root");
        xml_.finish();
        // The last piece holds what the final item left plus the closing tags; finish's line feed
        // means it is never empty here.
        if (sink_ != nullptr && !out_.empty())
            (*sink_)(out_);
    }

private:
    // 1,048,576 bytes. A piece can exceed this by at most one item's output.
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    void handOverFullPiece()
    {
        if (sink_ == nullptr || out_.size() < kPieceSize)
            return;
        (*sink_)(out_);
        out_.clear();
    }

    void openWithId(std::string_view name, std::int32_t id)
    {
        xml_.open(name);
        // An ID of 0 is written as no id attribute at all, as in "<eventtype>".
        if (id != 0)
            xml_.id(id);
    }

    void writeOwnText(const std::string& text)
    {
        if (!text.empty())
            xml_.text(text);
    }

    void writeText(std::string_view name, const std::string& text)
    {
        if (!text.empty())
            xml_.element(name, text);
    }

    // A value of 0 writes no element, so a latitude or longitude of exactly 0 does not appear in
    // the output.
    void writeNumber(std::string_view name, std::int32_t value)
    {
        if (value == 0)
            return;
        xml_.open(name);
        // Empty text is needed to end the start tag, since appendNumber writes raw digits: the
        // result is "<latitude>51</latitude>".
        xml_.text({});
        xml_.appendNumber(value);
        xml_.close(name);
    }

    void writeTrue(std::string_view name, bool value)
    {
        if (value)
            xml_.element(name, "True");
    }

    // A reference to another item, left out when the filter refuses that item.
    void writeReference(std::string_view name, const TGenIDItem* item)
    {
        // A null pointer or a filtered item leaves the element out entirely. Otherwise the element
        // carries only the ID, as in '<place id="3" />'.
        if (item && writer_.WriteItem(*item)) {
            openWithId(name, item->ID);
            xml_.close(name);
        }
    }

    void writeEventType(const TGenEventType& type)
    {
        openWithId("eventtype", type.ID);
        writeOwnText(type.Name);
        // The sentence is written only when it differs from kDefaultSentence.
        if (type.Sentence != kDefaultSentence)
            writeText("sentence", type.Sentence);
        xml_.close("eventtype");
    }

    void writePlace(const TGenPlace& place)
    {
        openWithId("place", place.ID);
        writeOwnText(place.GetFullName());
        writeText("standardized", place.Standardized);
        writeNumber("latitude", place.Latitude);
        writeNumber("longitude", place.Longitude);
        xml_.close("place");
    }

    // The flag children (birth and death, or marriage) come first, then what every event has.
    void writeEventBody(const TGenEvent& event)
    {
        writeReference("type", event.EventType);
        // An empty FlexDateToStr result gives no date element.
        writeText("date", FlexDateToStr(event.Date, false, false));
        writeReference("place", event.Place);
        writeText("desc", event.Description.str());
    }

    void writeIndiv(const TGenIndiv& indiv)
    {
        openWithId("indiv", indiv.ID);
        writeText("given", indiv.GetGivenNames());
        writeText("surname", indiv.GetSurnameText());
        // Other sex values write no element; the text is the first byte of SexName's result.
        if (indiv.Sex == TGenSex::Male || indiv.Sex == TGenSex::Female)
            writeText("sex", std::string(SexName(indiv.Sex).substr(0, 1)));
        for (const TGenEvent* event : indiv.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            xml_.open("event");
            // Birth and death are found by pointer identity, so one event can carry both flags.
            writeTrue("birth", indiv.Birth == event);
            writeTrue("death", indiv.Death == event);
            writeEventBody(*event);
            xml_.close("event");
        }
        xml_.close("indiv");
    }

    void writeFamily(const TGenFamily& family)
    {
        openWithId("family", family.ID);
        writeReference("husband", family.Husband);
        writeReference("wife", family.Wife);
        // Each child passes the filter on its own, and a filtered child is simply left out.
        for (const TGenIndiv* child : family.Children)
            writeReference("child", child);
        for (const TGenEvent* event : family.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            xml_.open("event");
            writeTrue("marriage", family.Marriage == event);
            writeEventBody(*event);
            xml_.close("event");
        }
        xml_.close("family");
    }

    const TGenWriter& writer_;
    std::string& out_;
    const TGenXMLWriter::TPieceSink* sink_;
    IndentedXml xml_;
};

}  // namespace

std::string TGenXMLWriter::WriteToString() const
{
    std::string out;
    // No sink is given, so the whole document stays in out.
    DocumentWriter(*this, out).write();
    return out;
}

void TGenXMLWriter::WriteTo(const TPieceSink& sink) const
{
    std::string piece;
    // The sink receives the same string object each time; it is cleared after each full piece.
    DocumentWriter(*this, piece, &sink).write();
}

bool TGenXMLWriter::Write(const std::string& fileName)
{
    try {
        // The whole document is built in memory before the file is replaced. A std::system_error
        // is reported through Fail, and Fail's result is returned.
        engine::ReplaceFileWithBytes(fileName, WriteToString());
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return true;
}

}  // namespace orvane::genealogy
