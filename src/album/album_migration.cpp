#include "album/album_migration.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tresko {

namespace {

// A column's "COLLATE NAMES", with the blank before it, however it was quoted or cased.
const QRegularExpression& namesCollation() {
    static const QRegularExpression collation(QStringLiteral(R"(\s+COLLATE\s+(?:NAMES|"NAMES"|'NAMES'|`NAMES`|\[NAMES\])(?![\w$]))"),
                                              QRegularExpression::CaseInsensitiveOption);
    return collation;
}

QString quoted(const QString& identifier) {
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct TableSql {
    QString name;
    QString sql;
};

std::vector<TableSql> tablesDeclaringNames(db::Connection& album) {
    std::vector<TableSql> tables;
    db::Statement rows(album, QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql IS NOT NULL ORDER BY name"));
    while (rows.step()) {
        const QString sql = rows.column(1).toString();
        if (sql.contains(namesCollation())) tables.push_back({rows.column(0).toString(), sql});
    }
    return tables;
}

// The table's CREATE statement under another name and without COLLATE NAMES. The stored
// text always starts "CREATE TABLE name (": SQLite keeps it that way.
QString createWithoutNames(const TableSql& table, const QString& newName) {
    static const QRegularExpression head(
        QStringLiteral(R"(^CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:"(?:[^"]|"")*"|\[[^\]]*\]|`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\s(]+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(table.sql);
    if (!match.hasMatch())
        throw db::DbError(QStringLiteral("The definition of the table %1 could not be read").arg(table.name));
    return QStringLiteral("CREATE TABLE %1 (").arg(quoted(newName)) +
           table.sql.mid(match.capturedEnd()).remove(namesCollation());
}

QStringList columnsOf(db::Connection& album, const QString& table) {
    QStringList columns;
    db::Statement info(album, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bind(1, table);
    while (info.step()) columns << quoted(info.column(0).toString());
    return columns;
}

QStringList sqlOfIndexesAndTriggers(db::Connection& album, const QString& table) {
    // Indexes SQLite makes for UNIQUE and PRIMARY KEY have no text: CREATE TABLE makes them again.
    QStringList statements;
    db::Statement rows(album, QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                             "AND sql IS NOT NULL ORDER BY type, name"));
    rows.bind(1, table);
    while (rows.step()) statements << rows.column(0).toString();
    return statements;
}

bool keepsSequences(db::Connection& album) {
    return album.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_sequence'")).toInt() > 0;
}

bool withoutRowid(db::Connection& album, const QString& table) {
    return album.scalar(QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?"), {table}).toInt() != 0;
}

// SQLite's own recipe for a change ALTER TABLE cannot make: a new table, the rows copied,
// the old one dropped, the new one renamed, its indexes and triggers made again.
void rebuildWithoutNames(db::Connection& album, const TableSql& table) {
    const QString newName = QStringLiteral("tresko_migrating_") + table.name;
    const QStringList attached = sqlOfIndexesAndTriggers(album, table.name);
    const bool counted = keepsSequences(album);
    const QVariant sequence =
        counted ? album.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.name}) : QVariant();
    const QStringList columns = columnsOf(album, table.name);
    // The rowid too: a table without an INTEGER PRIMARY KEY keeps its rows' identities.
    const QString copied = (withoutRowid(album, table.name) ? QString() : QStringLiteral("rowid, ")) + columns.join(u", ");

    album.execute(createWithoutNames(table, newName));
    album.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(newName), copied, quoted(table.name)));
    album.execute(QStringLiteral("DROP TABLE %1").arg(quoted(table.name)));
    album.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(newName), quoted(table.name)));
    if (counted) {
        // The copy counted only up to the highest key left; a key handed out once must
        // never come back, so the AUTOINCREMENT counter returns to what it was.
        album.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table.name});
        if (sequence.isValid())
            album.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table.name, sequence});
    }
    for (const QString& statement : attached) album.execute(statement);
}

// The album's records of unfinished work, by name, as a new installation's album declares them.
const QHash<QString, QString>& recordTables() {
    static const QHash<QString, QString> tables = {
        {QStringLiteral("PendingFiles"),
         QStringLiteral("CREATE TABLE PendingFiles (\n"
                        "    File   TEXT NOT NULL,\n"
                        "    KeptBy TEXT NOT NULL,  -- the PictureID whose row keeps the file; for a sound, the photo number\n"
                        "    Action TEXT NOT NULL CHECK (Action IN ('remove', 'place', 'replace')),\n"
                        "    Temp   TEXT\n"
                        ")")},
        {QStringLiteral("PendingExports"), QStringLiteral("CREATE TABLE PendingExports (\n"
                                                          "    Place TEXT NOT NULL\n"
                                                          ")")},
    };
    return tables;
}

QStringList missingRecordTables(db::Connection& album) {
    QStringList missing;
    for (auto table = recordTables().begin(); table != recordTables().end(); ++table) {
        if (album.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"), {table.key()}).toInt() == 0)
            missing << table.key();
    }
    missing.sort();
    return missing;
}

void checkWholeFile(db::Connection& album) {
    QStringList problems;
    {
        db::Statement integrity(album, QStringLiteral("PRAGMA integrity_check"));
        while (integrity.step()) {
            const QString line = integrity.column(0).toString();
            if (line != QLatin1String("ok")) problems << line;
        }
    }
    {
        db::Statement keys(album, QStringLiteral("PRAGMA foreign_key_check"));
        while (keys.step()) problems << QStringLiteral("a row of %1 refers to a missing row of %2").arg(keys.column(0).toString(), keys.column(2).toString());
    }
    if (!tablesDeclaringNames(album).empty()) problems << QStringLiteral("a table still declares COLLATE NAMES");
    if (!problems.isEmpty()) throw db::DbError(QStringLiteral("The migrated album failed its check: %1").arg(problems.join(u'\n')));
}

}  // namespace

bool albumDeclaresNamesCollation(db::Connection& album) {
    return !tablesDeclaringNames(album).empty();
}

bool albumLacksPendingRecords(db::Connection& album) {
    return !missingRecordTables(album).isEmpty();
}

bool albumNeedsMigration(db::Connection& album) {
    return albumDeclaresNamesCollation(album) || albumLacksPendingRecords(album);
}

void migrateAlbum(db::Connection& album, const MigrationFault& fault) {
    db::Transaction transaction(album);
    for (const TableSql& table : tablesDeclaringNames(album)) {
        rebuildWithoutNames(album, table);
        if (fault) fault(table.name);
    }
    for (const QString& table : missingRecordTables(album)) album.execute(recordTables().value(table));
    checkWholeFile(album);
    transaction.commit();
}

}  // namespace tresko
