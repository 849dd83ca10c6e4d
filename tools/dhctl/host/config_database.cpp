/*
 * Keeps the settings of devices and their inputs in one SQLite table, where device, section and
 * key together identify a value. The database hands out proxies bound to a device and a section,
 * and each proxy turns its calls into one select or store. All proxies share one connection, whose
 * mutex lets a single statement run at a time. Each proxy also keeps the database alive, and a
 * fault set on the database makes chosen operations of its proxies fail.
 */
#include "tools/dhctl/host/config_database.h"

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include <sqlite3.h>

namespace plenvar::host {
namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;  // several hosts may share a file

constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS settings (device TEXT, section TEXT, key TEXT, value TEXT,"
    " PRIMARY KEY (device, section, key)) WITHOUT ROWID";
constexpr char kSelect[] = "SELECT value FROM settings WHERE device = ? AND section = ? AND key = ?";
// The primary key makes this an update when the device, section and key are already there.
constexpr char kStore[] = "INSERT OR REPLACE INTO settings VALUES (?, ?, ?, ?)";

CError DatabaseError(const std::string& reason) {
  return {kAccessFailure, kFromUnspecified, "configuration database: " + reason};
}

// Runs one statement. `value` gets the first column of its first row, if it has one.
CError Execute(sqlite3* connection, const char* sql, std::initializer_list<std::string_view> arguments,
               COptional<std::string>& value) {
  sqlite3_stmt* prepared = nullptr;
  int status = sqlite3_prepare_v2(connection, sql, -1, &prepared, nullptr);
  // Finalises the statement on each way out. The error text below is still read before that
  // happens.
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, sqlite3_finalize);

  int position = 0;
  for (const std::string_view argument : arguments) {
    // After a failed prepare or bind the other steps are skipped, and the status falls through to
    // the error branch.
    if (status != SQLITE_OK) break;
    // SQLite makes no copy here. The texts must outlive the step, which they do, as the statement
    // ends within this function.
    status = sqlite3_bind_text(prepared, ++position, argument.data(), static_cast<int>(argument.size()), SQLITE_STATIC);
  }
  if (status == SQLITE_OK) status = sqlite3_step(prepared);

  if (status == SQLITE_ROW) {
    // The length comes from SQLite and not from a terminator, so raw values may contain zero
    // bytes.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(prepared, 0));
    value.emplace(bytes, bytes + sqlite3_column_bytes(prepared, 0));
  } else if (status != SQLITE_DONE) {
    return DatabaseError(sqlite3_errmsg(connection));
  }
  return CError::Success();
}

}  // namespace

class CConfigDatabase::CProxy : public IConfigDbProxy {
 public:
  CProxy(boost::shared_ptr<CConfigDatabase> database, std::string device, std::string section)
      : m_database(std::move(database)), m_device(std::move(device)), m_section(std::move(section)) {}

  bool hasKey(const char* key) override {
    COptional<std::string> stored;
    // Goes straight to Run, so Fault::ReadsFail doesn't affect it. A query that fails counts as no
    // key.
    return !Run(kSelect, {m_device, m_section, key}, stored) && stored;
  }

  bool testKey(const char* /*key*/) override { return m_database->m_fault != Fault::KeysLocked; }

  CError getString(const char* key, CString& value) override {
    COptional<std::string> stored;
    if (CError error = Read(key, stored)) return error;
    // A missing key is an error here, unlike in getRawValue.
    if (!stored) return DatabaseError(std::string("no key ") + key);
    value = *stored;
    return CError::Success();
  }

  CError setString(const char* key, const CString& value) override { return Write(key, value.str()); }

  CError getRawValue(const char* key, std::size_t itemSize, std::size_t count, void* data, std::size_t size) override {
    COptional<std::string> stored;
    if (CError error = Read(key, stored)) return error;
    // Reports success and leaves the caller's data as it was, so a default put there beforehand
    // survives.
    if (!stored) return CError::Success();
    // Must match the requested items exactly and fit the buffer: 3 items of 4 bytes need 12 stored
    // bytes and room for at least 12.
    if (stored->size() != itemSize * count || stored->size() > size) return DatabaseError("the value has another size");
    std::memcpy(data, stored->data(), stored->size());
    return CError::Success();
  }

  CError setRawValue(const char* key, std::size_t itemSize, std::size_t count, const void* data,
                     std::size_t size) override {
    if (itemSize * count != size) return DatabaseError("the value has another size");
    return Write(key, {static_cast<const char*>(data), size});
  }

 private:
  CError Read(const char* key, COptional<std::string>& value) {
    if (m_database->m_fault == Fault::ReadsFail) return DatabaseError("reading failed");
    return Run(kSelect, {m_device, m_section, key}, value);
  }

  CError Write(const char* key, std::string_view value) {
    // Both setters come through here, so locked keys refuse text and raw values alike.
    if (m_database->m_fault == Fault::WritesFail || !testKey(key)) return DatabaseError("writing failed");
    COptional<std::string> noRow;
    return Run(kStore, {m_device, m_section, key, value}, noRow);
  }

  CError Run(const char* sql, std::initializer_list<std::string_view> arguments, COptional<std::string>& value) {
    // The connection is opened without SQLite's own locking, so no statement may run outside this
    // mutex.
    const std::lock_guard lock(m_database->m_mutex);
    return Execute(m_database->m_connection.get(), sql, arguments, value);
  }

  const boost::shared_ptr<CConfigDatabase> m_database;
  const std::string m_device;
  const std::string m_section;
};

boost::shared_ptr<CConfigDatabase> CConfigDatabase::Open(const std::string& path) {
  // Proxy calls shared_from_this, which needs the object to be owned by a shared pointer from the
  // start.
  return boost::shared_ptr<CConfigDatabase>(new CConfigDatabase(path));
}

CConfigDatabase::CConfigDatabase(const std::string& path) : m_connection(nullptr, sqlite3_close) {
  sqlite3* connection = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &connection,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Taken over before the status is checked, because SQLite usually supplies a handle even when
  // opening fails. The handle is then closed when the constructor throws, after its message has
  // been copied.
  m_connection.reset(connection);
  if (status != SQLITE_OK || sqlite3_busy_timeout(connection, kBusyTimeoutMs) != SQLITE_OK ||
      sqlite3_exec(connection, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(path + ": " + sqlite3_errmsg(connection));
  }
}

std::unique_ptr<IConfigDbProxy> CConfigDatabase::DeviceProxy(const std::string& device) {
  return Proxy(device, "device");
}

std::unique_ptr<IConfigDbProxy> CConfigDatabase::InputProxy(const std::string& device, InputClass inputClass,
                                                            int input) {
  if (input < 0) return nullptr;
  // The section holds the number of the input class, so renumbering InputClass would detach the
  // settings that are already stored.
  return Proxy(device, "input/" + std::to_string(inputClass) + '/' + std::to_string(input));
}

std::unique_ptr<IConfigDbProxy> CConfigDatabase::Proxy(const std::string& device, const std::string& section) {
  // Callers get null both for this fault and for a negative input.
  if (m_fault == Fault::NoProxy) return nullptr;
  return std::make_unique<CProxy>(shared_from_this(), device, section);
}

}  // namespace plenvar::host
