#include "server/storage/database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace LocalServer {
namespace {

constexpr int BusyTimeoutMilliseconds = 2000;

} // namespace

Database::Database(const std::string& path) : _path(path.empty() ? ":memory:" : path), _handle(nullptr, sqlite3_close) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(_path.c_str(), &handle);
    _handle.reset(handle);
    if (result != SQLITE_OK) {
        Fail();
    }
    // A file that the system lets it read but not write is opened for reading alone, and only the first write would
    // fail: every answer of the server an error. So it is refused here, with the system's reason, as a file that
    // cannot be opened at all is.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        const int error = access(_path.c_str(), W_OK) == 0 ? EACCES : errno;
        throw DatabaseError("Database " + _path + ": attempt to write a readonly database (" + std::strerror(error) +
                                ")",
                            error, false);
    }
    sqlite3_busy_timeout(handle, BusyTimeoutMilliseconds);
    Query("PRAGMA journal_mode = WAL");
    Query("PRAGMA synchronous = NORMAL");
    // A start that ended without closing the database, as a killed one does, leaves its journal beside it, and the
    // next opening then writes nothing: a disk with no room left would refuse only the answers that write, every one
    // of them. So the opening writes once, the schema's version as it stands, and such a disk refuses it here.
    const std::string version = Value("PRAGMA user_version").value_or("0");
    Query(("PRAGMA user_version = " + version).c_str());
}

std::vector<Database::Row> Database::Query(const char* sql, Parameters parameters) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_handle.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail();
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);

    int index = 0;
    for (const Parameter& parameter : parameters) {
        const std::string& text = parameter.text;
        if (sqlite3_bind_text64(statement, ++index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK) {
            Fail();
        }
    }

    std::vector<Row> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.push_back(text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string());
        }
    }
    if (result != SQLITE_DONE) {
        Fail();
    }
    return rows;
}

std::optional<std::string> Database::Value(const char* sql, Parameters parameters) {
    std::vector<Row> rows = Query(sql, parameters);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front().front());
}

bool Database::Execute(const char* sql, Parameters parameters) {
    Query(sql, parameters);
    return sqlite3_changes(_handle.get()) > 0;
}

void Database::InTransaction(const std::function<void()>& action) {
    Query("BEGIN IMMEDIATE");
    try {
        action();
        Query("COMMIT");
    } catch (...) {
        sqlite3_exec(_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Fail() const {
    std::string reason = sqlite3_errmsg(_handle.get());
    // SQLite's words for a file that the system refused, "disk I/O error" on a full disk, do not say why.
    const int kind = sqlite3_errcode(_handle.get()) & 0xff;
    int error = sqlite3_system_errno(_handle.get());
    if (kind == SQLITE_FULL) {
        // A write that the disk had no room for, of which SQLite keeps no system error.
        error = ENOSPC;
    } else if (kind != SQLITE_IOERR && kind != SQLITE_CANTOPEN) {
        error = 0;
    } else if (error == 0) {
        error = LastFileError();
    }
    if (error != 0) {
        reason += std::string(" (") + std::strerror(error) + ")";
    }
    throw DatabaseError("Database " + _path + ": " + reason, error, kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB);
}

int Database::LastFileError() const {
    // SQLite reports the system's error as it stands when it reports, often that of a later call than the write that
    // failed, as under a limit on the size of files ("File too large"); each of its files keeps its own last one. Most
    // writes go to the journal.
    int error = 0;
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(_handle.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
        journal->pMethods) {
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error);
    }
    if (error == 0) {
        sqlite3_file_control(_handle.get(), "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    }
    return error;
}

} // namespace LocalServer
