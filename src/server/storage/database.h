#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace LocalServer {

/// What a failed statement or opening throws.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, int systemError, bool damaged)
        : std::runtime_error(what), SystemError(systemError), Damaged(damaged) {}

    /// The system's error number when the system refused the file, such as ENOSPC on a full disk; otherwise 0.
    int SystemError;
    /// Whether the file is no database, or one that is damaged.
    bool Damaged;
};

/// An SQLite database whose values are all bound and read as text, since user ids do not fit its integers.
class Database {
public:
    struct Parameter {
        Parameter(std::string value) : text(std::move(value)) {}
        Parameter(std::uint64_t value) : text(std::to_string(value)) {}
        Parameter(std::int64_t value) : text(std::to_string(value)) {}

        std::string text;
    };
    using Parameters = std::initializer_list<Parameter>;
    using Row = std::vector<std::string>;

    /// An empty path gives a database in memory.
    explicit Database(const std::string& path);

    std::vector<Row> Query(const char* sql, Parameters parameters = {});
    /// The first column of the first row.
    std::optional<std::string> Value(const char* sql, Parameters parameters = {});
    /// Returns whether any row changed.
    bool Execute(const char* sql, Parameters parameters = {});
    /// Undoes what the action did if it throws.
    void InTransaction(const std::function<void()>& action);

private:
    [[noreturn]] void Fail() const;
    /// The system's error of the last call that failed on the database's file or its journal, or 0.
    int LastFileError() const;

    std::string _path;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _handle;
};

} // namespace LocalServer
