/* A loadable SQLite extension giving the sqlite3 command-line tool a NAMES collation,
 * so that it can run the program's own queries, which name it on name columns. The
 * benchmark's names are ASCII: an ASCII case-insensitive order, like NOCASE, gives the
 * same rows in the same order as the program's locale-aware one. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

static int compare_names(void* unused, int a_length, const void* a, int b_length, const void* b) {
    (void)unused;
    const int common = a_length < b_length ? a_length : b_length;
    const int order = sqlite3_strnicmp((const char*)a, (const char*)b, common);
    return order != 0 ? order : a_length - b_length;
}

static int register_names(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    return sqlite3_create_collation_v2(db, "NAMES", SQLITE_UTF8, 0, compare_names, 0);
}

/* The entry point the tool derives from the file name libtresko_names_collation.so. */
int sqlite3_treskonamescollation_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return register_names(db, error, api);
}

/* The generic entry point, for a copy of the library under another name. */
int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return register_names(db, error, api);
}
