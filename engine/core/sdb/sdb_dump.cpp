/*
 * Opens the file through a read-only page cache, builds the catalogue on it, and writes the cache
 * statistics and then the catalogue under one "SDB" root.
 */
#include "engine/core/sdb/sdb_dump.h"

#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine::sdb {

std::string DumpFile(const std::string& path, std::size_t cacheFrames)
{
    TGFilePageCache cache;
    cache.SetCacheSize(cacheFrames);
    cache.SetReadOnlyRequested(true);
    cache.SetDataFile(path);
    cache.Open();
    TGSDBSysRoot catalogue(cache);
    TGXML_Document document("SDB");
    cache.DumpXML(document.Root());
    catalogue.DumpXML(document.Root());
    return document.SaveToString();
}

}  // namespace orvane::engine::sdb
