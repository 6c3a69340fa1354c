// orvtool loads the libraries that only a few of its commands call when one of them is first
// called, not at start-up: libzip (atlas files; it brings libcrypto), libgsf (spreadsheet exports
// and the compound files the test-file writers make; it brings gobject, gio, libxml2, libmount,
// libselinux and more), FreeXL (spreadsheet imports), SQLite and ICU (the genealogy formats kept
// in SQLite databases, and the map database), libmdb with glib (the genealogy format kept in
// Access databases) and libjpeg (raster images). Mapping and relocating them took most of the
// start-up of every command, a GEDCOM import included, which calls none of them.
//
// The functions orvtool's code calls are defined here, under their own names and with the
// declarations of the libraries' own headers (a mismatch does not compile). The linker binds
// orvtool's calls to these definitions, so with --as-needed the libraries are not loaded at
// start-up; each definition loads its library at its first call and passes every call on to the
// library's own function. orvtool-qt does not build this file: it loads Qt anyway.
//
// A function that orvtool starts calling without an entry here makes the linker record its
// library again; the test orvtool.LoadsTheLibrariesOfFewCommandsWhenCalled then fails.

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <freexl.h>
#include <glib-object.h>
#include <glib.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <jpeglib.h>
#include <mdbtools.h>
#include <sqlite3.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/ucsdet.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/uloc.h>
#include <unicode/utypes.h>
#include <zip.h>

namespace {

// One entry per shared library that the definitions below reach. The same entry is shared by every
// definition naming it, so the first call of any of that library's functions loads it, and later
// first calls of its other functions only look up their own name. Nothing in this file closes a
// handle, so the function pointers cached from it stay usable for the rest of the run.
struct OnDemandLibrary {
    // Passed to dlopen unchanged, and printed in both error messages, so a failure names the
    // library that was asked for.
    const char* soname;
    // Null means not yet loaded. It is written at most once, and only while LibraryFunction holds
    // its lock; every read is also made under that lock.
    void* handle = nullptr;
};

// Each library has its own entry, so calling one library's function never loads an unrelated one.
// When dlopen is asked for a library that an earlier dlopen already brought in as a dependency
// (gobject after gsf, for example), it returns a handle to the copy already mapped rather than
// loading a second one.
OnDemandLibrary zipLibrary{ORVTOOL_SONAME_ZIP};
OnDemandLibrary gsfLibrary{ORVTOOL_SONAME_GSF};
OnDemandLibrary gobjectLibrary{ORVTOOL_SONAME_GOBJECT};
OnDemandLibrary freexlLibrary{ORVTOOL_SONAME_FREEXL};
OnDemandLibrary sqliteLibrary{ORVTOOL_SONAME_SQLITE};
OnDemandLibrary mdbLibrary{ORVTOOL_SONAME_MDB};
// glib serves only g_clear_error here and is a separate entry from mdb. A command that clears a
// GError without having opened an Access database still gets a working handle.
OnDemandLibrary glibLibrary{ORVTOOL_SONAME_GLIB};
OnDemandLibrary jpegLibrary{ORVTOOL_SONAME_JPEG};
// ICU is split over two entries. The converter, character, script, string, normalisation and
// locale functions come from the common library; the ucsdet charset-detection functions and the
// ucol collation functions come from the i18n one, despite the entry's name.
OnDemandLibrary icuCommonLibrary{ORVTOOL_SONAME_ICUUC};
OnDemandLibrary icuCollationLibrary{ORVTOOL_SONAME_ICUI18N};

// The library's own function of that name. A library or function that cannot be found ends the
// program, as a library missing at start-up did before. Each function asks once, but two
// functions of one library may ask first from two threads: the lock keeps the handle whole.
void* LibraryFunction(OnDemandLibrary& library, const char* name)
{
    // A function-local static, so it is constructed on first use and its construction is
    // thread-safe. It is a single lock for all libraries. It serialises every first lookup of
    // every function, which costs little because each definition keeps its result and calls this
    // only once.
    static std::mutex loading;
    const std::lock_guard<std::mutex> lock(loading);
    // The test and the dlopen must happen under the same lock. Otherwise two threads could both
    // see null, both call dlopen and both store a handle, which is a data race on the field.
    if (library.handle == nullptr) {
        // RTLD_NOW resolves all of the library's undefined symbols during dlopen, so a missing
        // dependency is reported here rather than partway through a later call. RTLD_LOCAL keeps
        // the library's symbols out of the global scope used to resolve libraries loaded
        // afterwards.
        library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
        if (library.handle == nullptr) {
            // dlerror is read straight after the failed dlopen, so the text it returns describes
            // this failure, for example a file not found or a missing dependency.
            std::fprintf(stderr, "orvtool: cannot load %s: %s\n", library.soname, dlerror());
            // Ending here means the function never returns null. That is why the macro-generated
            // definitions call the returned pointer without checking it.
            std::exit(EXIT_FAILURE);
        }
    }
    // With a handle from dlopen, the search covers the library and the libraries it brought in.
    // The name arrives exactly as the macro stringified it, so for ICU it is the renamed,
    // version-suffixed name and not the bare one.
    void* const function = dlsym(library.handle, name);
    // For a function a null result can only mean not found, because no function lives at address
    // zero.
    if (function == nullptr) {
        std::fprintf(stderr, "orvtool: %s has no function %s: %s\n", library.soname, name, dlerror());
        std::exit(EXIT_FAILURE);
    }
    // The pointer is returned as void*. Each caller converts it to a function pointer of its own
    // declared type. POSIX requires that this conversion of a dlsym result works, although C++
    // alone leaves it conditionally supported.
    return function;
}

}  // namespace

// Defines `name` as a function with the given result and parameters that calls the library's
// own function of that name; `arguments` names the parameters again, to pass them on. The library
// function is looked up once (a function-local static: thread-safe). The name is looked up as the
// header makes it (ICU's headers rename every function after the library's version).
#define ORVTOOL_ON_DEMAND(library, result, name, parameters, arguments) \
    ORVTOOL_ON_DEMAND_NAMED(library, result, name, parameters, arguments)
// The extra macro level exists so that `name` is macro-expanded before `#name` stringifies it.
// With the plain name, an ICU function renamed by its header would be defined under the suffixed
// name but looked up as the bare one, and dlsym would fail. extern "C" keeps the symbol unmangled
// so the linker binds orvtool's calls here. `return function arguments;` also works for void
// results, because a void expression may be returned from a void function. A `(void)` parameter
// list yields `result (*)(void)` and the empty call `()`.
#define ORVTOOL_ON_DEMAND_NAMED(library, result, name, parameters, arguments)                         \
    extern "C" result name parameters                                                                 \
    {                                                                                                 \
        using Function = result(*) parameters;                                                        \
        static const auto function = reinterpret_cast<Function>(LibraryFunction(library, #name));     \
        return function arguments;                                                                    \
    }

// For example, the first zip_open call finds its static empty and calls
// LibraryFunction(zipLibrary, "zip_open"), which loads the library (the handle is still null),
// finds the symbol and caches it; every later zip_open jumps straight through that cached pointer.
// A first zip_close then takes the lock once more, finds the handle already set, and only calls
// dlsym. Each function's static initialisation is guarded by C++, so a second thread making the
// first call at the same time waits instead of looking the symbol up twice.
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_close, (zip_t* archive), (archive))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_discard, (zip_t* archive), (archive))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_error_code_zip, (const zip_error_t* error), (error))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_error_fini, (zip_error_t* error), (error))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_error_init, (zip_error_t* error), (error))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_error_init_with_code, (zip_error_t* error, int code), (error, code))
ORVTOOL_ON_DEMAND(zipLibrary, const char*, zip_error_strerror, (zip_error_t* error), (error))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_error_set, (zip_error_t* error, int zipError, int systemError),
                  (error, zipError, systemError))
ORVTOOL_ON_DEMAND(zipLibrary, zip_int64_t, zip_error_to_data, (const zip_error_t* error, void* data, zip_uint64_t length),
                  (error, data, length))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_fclose, (zip_file_t* file), (file))
ORVTOOL_ON_DEMAND(zipLibrary, zip_int64_t, zip_file_add,
                  (zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags),
                  (archive, name, source, flags))
ORVTOOL_ON_DEMAND(zipLibrary, zip_error_t*, zip_file_get_error, (zip_file_t* file), (file))
ORVTOOL_ON_DEMAND(zipLibrary, zip_file_t*, zip_fopen_index, (zip_t* archive, zip_uint64_t index, zip_flags_t flags),
                  (archive, index, flags))
ORVTOOL_ON_DEMAND(zipLibrary, zip_int64_t, zip_fread, (zip_file_t* file, void* buffer, zip_uint64_t size),
                  (file, buffer, size))
ORVTOOL_ON_DEMAND(zipLibrary, zip_error_t*, zip_get_error, (zip_t* archive), (archive))
ORVTOOL_ON_DEMAND(zipLibrary, zip_int64_t, zip_get_num_entries, (zip_t* archive, zip_flags_t flags), (archive, flags))
ORVTOOL_ON_DEMAND(zipLibrary, zip_t*, zip_open, (const char* path, int flags, int* error), (path, flags, error))
ORVTOOL_ON_DEMAND(zipLibrary, zip_t*, zip_open_from_source, (zip_source_t* source, int flags, zip_error_t* error),
                  (source, flags, error))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_set_file_compression,
                  (zip_t* archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
                  (archive, index, method, level))
ORVTOOL_ON_DEMAND(zipLibrary, zip_source_t*, zip_source_buffer,
                  (zip_t* archive, const void* data, zip_uint64_t size, int freeWhenDone),
                  (archive, data, size, freeWhenDone))
ORVTOOL_ON_DEMAND(zipLibrary, zip_source_t*, zip_source_buffer_create,
                  (const void* data, zip_uint64_t size, int freeWhenDone, zip_error_t* error),
                  (data, size, freeWhenDone, error))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_source_close, (zip_source_t* source), (source))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_source_free, (zip_source_t* source), (source))
ORVTOOL_ON_DEMAND(zipLibrary, zip_source_t*, zip_source_function,
                  (zip_t* archive, zip_source_callback callback, void* state), (archive, callback, state))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_source_keep, (zip_source_t* source), (source))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_source_open, (zip_source_t* source), (source))
ORVTOOL_ON_DEMAND(zipLibrary, zip_int64_t, zip_source_read, (zip_source_t* source, void* buffer, zip_uint64_t size),
                  (source, buffer, size))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_source_stat, (zip_source_t* source, zip_stat_t* stat), (source, stat))
ORVTOOL_ON_DEMAND(zipLibrary, int, zip_stat_index,
                  (zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                  (archive, index, flags, stat))
ORVTOOL_ON_DEMAND(zipLibrary, void, zip_stat_init, (zip_stat_t* stat), (stat))

ORVTOOL_ON_DEMAND(gsfLibrary, void, gsf_init, (void), ())
ORVTOOL_ON_DEMAND(gsfLibrary, GType, gsf_outfile_get_type, (void), ())
ORVTOOL_ON_DEMAND(gsfLibrary, GsfOutfile*, gsf_outfile_msole_new, (GsfOutput* sink), (sink))
ORVTOOL_ON_DEMAND(gsfLibrary, GsfOutfile*, gsf_outfile_msole_new_full, (GsfOutput* sink, guint bigBlock, guint smallBlock),
                  (sink, bigBlock, smallBlock))
ORVTOOL_ON_DEMAND(gsfLibrary, GsfOutput*, gsf_outfile_new_child, (GsfOutfile* outfile, char const* name, gboolean isDirectory),
                  (outfile, name, isDirectory))
ORVTOOL_ON_DEMAND(gsfLibrary, gboolean, gsf_output_close, (GsfOutput* output), (output))
ORVTOOL_ON_DEMAND(gsfLibrary, GError const*, gsf_output_error, (GsfOutput const* output), (output))
ORVTOOL_ON_DEMAND(gsfLibrary, GType, gsf_output_get_type, (void), ())
ORVTOOL_ON_DEMAND(gsfLibrary, gboolean, gsf_output_is_closed, (GsfOutput const* output), (output))
ORVTOOL_ON_DEMAND(gsfLibrary, const guint8*, gsf_output_memory_get_bytes, (GsfOutputMemory* memory), (memory))
ORVTOOL_ON_DEMAND(gsfLibrary, GType, gsf_output_memory_get_type, (void), ())
ORVTOOL_ON_DEMAND(gsfLibrary, GsfOutput*, gsf_output_memory_new, (void), ())
ORVTOOL_ON_DEMAND(gsfLibrary, gsf_off_t, gsf_output_size, (GsfOutput* output), (output))
ORVTOOL_ON_DEMAND(gsfLibrary, GsfOutput*, gsf_output_stdio_new, (char const* fileName, GError** error), (fileName, error))
ORVTOOL_ON_DEMAND(gsfLibrary, gboolean, gsf_output_write, (GsfOutput* output, size_t size, guint8 const* data),
                  (output, size, data))

ORVTOOL_ON_DEMAND(gobjectLibrary, void, g_object_unref, (gpointer object), (object))
ORVTOOL_ON_DEMAND(gobjectLibrary, GTypeInstance*, g_type_check_instance_cast, (GTypeInstance* instance, GType type),
                  (instance, type))

ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_close, (const void* workbook), (workbook))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_get_cell_value,
                  (const void* workbook, unsigned int row, unsigned short column, FreeXL_CellValue* value),
                  (workbook, row, column, value))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_get_info, (const void* workbook, unsigned short what, unsigned int* info),
                  (workbook, what, info))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_get_worksheet_name,
                  (const void* workbook, unsigned short sheet, const char** name), (workbook, sheet, name))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_open, (const char* path, const void** workbook), (path, workbook))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_select_active_worksheet, (const void* workbook, unsigned short sheet),
                  (workbook, sheet))
ORVTOOL_ON_DEMAND(freexlLibrary, int, freexl_worksheet_dimensions,
                  (const void* workbook, unsigned int* rows, unsigned short* columns), (workbook, rows, columns))

ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_bind_int64, (sqlite3_stmt* statement, int index, sqlite3_int64 value),
                  (statement, index, value))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_bind_text,
                  (sqlite3_stmt* statement, int index, const char* text, int size, void (*destroy)(void*)),
                  (statement, index, text, size, destroy))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_close_v2, (sqlite3* database), (database))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_column_bytes, (sqlite3_stmt* statement, int column), (statement, column))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_column_int, (sqlite3_stmt* statement, int column), (statement, column))
ORVTOOL_ON_DEMAND(sqliteLibrary, sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt* statement, int column),
                  (statement, column))
ORVTOOL_ON_DEMAND(sqliteLibrary, const unsigned char*, sqlite3_column_text, (sqlite3_stmt* statement, int column),
                  (statement, column))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_create_collation_v2,
                  (sqlite3* database, const char* name, int textForm, void* argument,
                   int (*compare)(void*, int, const void*, int, const void*), void (*destroy)(void*)),
                  (database, name, textForm, argument, compare, destroy))
// Variadic: only the operations that take an int and an int* (the connection's flags) are used.
extern "C" int sqlite3_db_config(sqlite3* database, int operation, ...)
{
    // The variadic tail cannot be forwarded as it stands: C++ has no way to pass a va_list on to a
    // `...` function. So the two expected values are read out here and passed explicitly.
    std::va_list arguments;
    va_start(arguments, operation);
    // They are read in the order the caller passed them: the int first, then the int*. Reading
    // them as other types, or in another order, would take the wrong bytes from the argument area.
    const int value = va_arg(arguments, int);
    int* const result = va_arg(arguments, int*);
    // va_end comes before the call. Both values are already copied into locals, so nothing reads
    // the list afterwards.
    va_end(arguments);
    using Function = int (*)(sqlite3*, int, ...);
    // The name is a literal because this definition is written by hand. The variadic parameters
    // cannot be restated as the macro's argument list, so the macro is not used here. It is still
    // cached in a function-local static, so the lookup happens once.
    static const auto function = reinterpret_cast<Function>(LibraryFunction(sqliteLibrary, "sqlite3_db_config"));
    // The call goes through a pointer of the library's variadic type, so the arguments are passed
    // as in a direct call. For example, sqlite3_db_config(database, operation, 1, &state) reaches
    // the library as (database, operation, 1, &state), and the library reads the int and the int*
    // with its own va_arg.
    return function(database, operation, value, result);
}
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_errcode, (sqlite3* database), (database))
ORVTOOL_ON_DEMAND(sqliteLibrary, const char*, sqlite3_errmsg, (sqlite3* database), (database))
ORVTOOL_ON_DEMAND(sqliteLibrary, const char*, sqlite3_errstr, (int code), (code))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_exec,
                  (sqlite3* database, const char* sql, int (*callback)(void*, int, char**, char**), void* argument,
                   char** error),
                  (database, sql, callback, argument, error))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_extended_errcode, (sqlite3* database), (database))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_extended_result_codes, (sqlite3* database, int on), (database, on))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_finalize, (sqlite3_stmt* statement), (statement))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_limit, (sqlite3* database, int which, int value), (database, which, value))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_open_v2,
                  (const char* fileName, sqlite3** database, int flags, const char* fileSystem),
                  (fileName, database, flags, fileSystem))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_prepare_v2,
                  (sqlite3* database, const char* sql, int size, sqlite3_stmt** statement, const char** rest),
                  (database, sql, size, statement, rest))
ORVTOOL_ON_DEMAND(sqliteLibrary, void, sqlite3_progress_handler,
                  (sqlite3* database, int steps, int (*handler)(void*), void* argument),
                  (database, steps, handler, argument))
ORVTOOL_ON_DEMAND(sqliteLibrary, int, sqlite3_step, (sqlite3_stmt* statement), (statement))

ORVTOOL_ON_DEMAND(mdbLibrary, int, mdb_bind_column_by_name,
                  (MdbTableDef* table, gchar* column, void* bound, int* size), (table, column, bound, size))
ORVTOOL_ON_DEMAND(mdbLibrary, void, mdb_close, (MdbHandle* database), (database))
ORVTOOL_ON_DEMAND(mdbLibrary, int, mdb_fetch_row, (MdbTableDef* table), (table))
ORVTOOL_ON_DEMAND(mdbLibrary, void, mdb_free_tabledef, (MdbTableDef* table), (table))
ORVTOOL_ON_DEMAND(mdbLibrary, gint32, mdb_map_find_next,
                  (MdbHandle* database, unsigned char* map, unsigned int size, guint32 start), (database, map, size, start))
ORVTOOL_ON_DEMAND(mdbLibrary, MdbHandle*, mdb_open, (const char* fileName, MdbFileFlags flags), (fileName, flags))
ORVTOOL_ON_DEMAND(mdbLibrary, MdbHandle*, mdb_open_buffer, (void* buffer, size_t size, MdbFileFlags flags),
                  (buffer, size, flags))
ORVTOOL_ON_DEMAND(mdbLibrary, GPtrArray*, mdb_read_catalog, (MdbHandle* database, int type), (database, type))
ORVTOOL_ON_DEMAND(mdbLibrary, GPtrArray*, mdb_read_columns, (MdbTableDef* table), (table))
ORVTOOL_ON_DEMAND(mdbLibrary, MdbTableDef*, mdb_read_table_by_name, (MdbHandle* database, gchar* name, int type),
                  (database, name, type))
ORVTOOL_ON_DEMAND(mdbLibrary, int, mdb_rewind_table, (MdbTableDef* table), (table))
ORVTOOL_ON_DEMAND(glibLibrary, void, g_clear_error, (GError** error), (error))

ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_CreateCompress, (j_compress_ptr image, int version, size_t size),
                  (image, version, size))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_CreateDecompress, (j_decompress_ptr image, int version, size_t size),
                  (image, version, size))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_destroy_compress, (j_compress_ptr image), (image))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_destroy_decompress, (j_decompress_ptr image), (image))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_finish_compress, (j_compress_ptr image), (image))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_mem_dest, (j_compress_ptr image, unsigned char** bytes, unsigned long* size),
                  (image, bytes, size))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_mem_src, (j_decompress_ptr image, const unsigned char* bytes, unsigned long size),
                  (image, bytes, size))
ORVTOOL_ON_DEMAND(jpegLibrary, int, jpeg_read_header, (j_decompress_ptr image, boolean requireImage),
                  (image, requireImage))
ORVTOOL_ON_DEMAND(jpegLibrary, JDIMENSION, jpeg_read_scanlines,
                  (j_decompress_ptr image, JSAMPARRAY lines, JDIMENSION count), (image, lines, count))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_set_defaults, (j_compress_ptr image), (image))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_set_quality, (j_compress_ptr image, int quality, boolean baseline),
                  (image, quality, baseline))
ORVTOOL_ON_DEMAND(jpegLibrary, void, jpeg_start_compress, (j_compress_ptr image, boolean allTables), (image, allTables))
ORVTOOL_ON_DEMAND(jpegLibrary, boolean, jpeg_start_decompress, (j_decompress_ptr image), (image))
ORVTOOL_ON_DEMAND(jpegLibrary, struct jpeg_error_mgr*, jpeg_std_error, (struct jpeg_error_mgr * errors), (errors))
ORVTOOL_ON_DEMAND(jpegLibrary, JDIMENSION, jpeg_write_scanlines,
                  (j_compress_ptr image, JSAMPARRAY lines, JDIMENSION count), (image, lines, count))

ORVTOOL_ON_DEMAND(icuCommonLibrary, const char*, u_errorName, (UErrorCode code), (code))
ORVTOOL_ON_DEMAND(icuCommonLibrary, const char*, uloc_getDefault, (void), ())
ORVTOOL_ON_DEMAND(icuCommonLibrary, void, ucnv_cbToUWriteUChars,
                  (UConverterToUnicodeArgs * args, const UChar* source, int32_t length, int32_t offsetIndex,
                   UErrorCode* error),
                  (args, source, length, offsetIndex, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, void, ucnv_close, (UConverter * converter), (converter))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UConverterType, ucnv_getType, (const UConverter* converter), (converter))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UConverter*, ucnv_open, (const char* name, UErrorCode* error), (name, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, int8_t, ucnv_getMaxCharSize, (const UConverter* converter), (converter))
ORVTOOL_ON_DEMAND(icuCommonLibrary, void, ucnv_resetToUnicode, (UConverter * converter), (converter))
ORVTOOL_ON_DEMAND(icuCommonLibrary, void, ucnv_setToUCallBack,
                  (UConverter * converter, UConverterToUCallback callback, const void* context,
                   UConverterToUCallback* oldCallback, const void** oldContext, UErrorCode* error),
                  (converter, callback, context, oldCallback, oldContext, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, int32_t, ucnv_toUChars,
                  (UConverter * converter, UChar* target, int32_t capacity, const char* source, int32_t length,
                   UErrorCode* error),
                  (converter, target, capacity, source, length, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, int8_t, u_charType, (UChar32 c), (c))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UBool, u_isupper, (UChar32 c), (c))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UBool, u_islower, (UChar32 c), (c))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UBool, u_istitle, (UChar32 c), (c))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UScriptCode, uscript_getScript, (UChar32 c, UErrorCode* error), (c, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, UChar*, u_strFromUTF8WithSub,
                  (UChar * target, int32_t capacity, int32_t* length, const char* source, int32_t sourceLength,
                   UChar32 substitute, int32_t* substitutions, UErrorCode* error),
                  (target, capacity, length, source, sourceLength, substitute, substitutions, error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, const UNormalizer2*, unorm2_getNFCInstance, (UErrorCode * error), (error))
ORVTOOL_ON_DEMAND(icuCommonLibrary, int32_t, unorm2_normalize,
                  (const UNormalizer2* normalizer, const UChar* source, int32_t length, UChar* target, int32_t capacity,
                   UErrorCode* error),
                  (normalizer, source, length, target, capacity, error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, void, ucsdet_close, (UCharsetDetector * detector), (detector))
ORVTOOL_ON_DEMAND(icuCollationLibrary, const UCharsetMatch**, ucsdet_detectAll,
                  (UCharsetDetector * detector, int32_t* count, UErrorCode* error), (detector, count, error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, int32_t, ucsdet_getConfidence, (const UCharsetMatch* match, UErrorCode* error),
                  (match, error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, const char*, ucsdet_getName, (const UCharsetMatch* match, UErrorCode* error),
                  (match, error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, UCharsetDetector*, ucsdet_open, (UErrorCode * error), (error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, void, ucsdet_setText,
                  (UCharsetDetector * detector, const char* text, int32_t length, UErrorCode* error),
                  (detector, text, length, error))
ORVTOOL_ON_DEMAND(icuCollationLibrary, void, ucol_close, (UCollator* collator), (collator))
ORVTOOL_ON_DEMAND(icuCollationLibrary, UCollator*, ucol_open, (const char* locale, UErrorCode* status), (locale, status))
ORVTOOL_ON_DEMAND(icuCollationLibrary, void, ucol_setStrength, (UCollator* collator, UCollationStrength strength),
                  (collator, strength))
ORVTOOL_ON_DEMAND(icuCollationLibrary, UCollationResult, ucol_strcoll,
                  (const UCollator* collator, const UChar* source, int32_t sourceSize, const UChar* target,
                   int32_t targetSize),
                  (collator, source, sourceSize, target, targetSize))
