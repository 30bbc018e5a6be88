// Byte storage under the fixed-record files: a real file, or memory for
// tests and the fuzzer. Reads past the end come back short; a write past the
// end lets the gap come into being as zeros. A failed step is undone by
// writing back the bytes it replaced and cutting the store to its old size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace augurelle {

class RecordStore {
  public:
    virtual ~RecordStore() = default;
    virtual std::string read(std::uint64_t offset, std::size_t length) = 0;
    // False when the bytes could not be written.
    virtual bool write(std::uint64_t offset, std::string_view bytes) = 0;
    virtual std::uint64_t size() = 0;
    // Cuts the store to `length` bytes. False when it could not be done.
    virtual bool truncate(std::uint64_t length) = 0;
    // Makes what was written last through a crash of the system. False
    // when the system reports that it could not.
    virtual bool sync() = 0;
    // Why the last write, truncate or sync failed, in French ("plus de place
    // sur le disque"); empty when none did.
    const std::string &lastError() const { return m_error; }

  protected:
    std::string m_error;
};

class FileStore final : public RecordStore {
  public:
    enum class Mode { ReadOnly, ReadWriteCreate };
    // Nothing when the file cannot be opened; `error` then says why, in
    // French, in a sentence that names the file, and `reason` (when given)
    // the reason alone ("c'est un dossier", "accès refusé").
    static std::unique_ptr<FileStore> open(const std::filesystem::path &path, Mode mode, std::string &error,
                                           std::string *reason = nullptr);

    ~FileStore() override;
    FileStore(const FileStore &) = delete;
    FileStore &operator=(const FileStore &) = delete;

    std::string read(std::uint64_t offset, std::size_t length) override;
    // One positioned write, repeated for what a short write left.
    bool write(std::uint64_t offset, std::string_view bytes) override;
    std::uint64_t size() override;
    bool truncate(std::uint64_t length) override;
    bool sync() override;
    const std::filesystem::path &path() const { return m_path; }

  private:
    FileStore(std::filesystem::path path, int descriptor, bool writable);
    bool failed();
    std::filesystem::path m_path;
    int m_descriptor;
    bool m_writable;
};

// A file that may not be there yet: read when it is, and opened for writing
// only at the first write, which creates it; opening it creates nothing. A
// write it cannot make (a folder of that name, a file without the right to
// write) fails with the reason. A file this store made and then cut back to
// nothing is removed, so that an undone first change leaves the folder as it
// was.
class FileStoreOnDemand final : public RecordStore {
  public:
    FileStoreOnDemand(std::filesystem::path path, FileStore::Mode mode);
    std::string read(std::uint64_t offset, std::size_t length) override;
    bool write(std::uint64_t offset, std::string_view bytes) override;
    std::uint64_t size() override;
    bool truncate(std::uint64_t length) override;
    bool sync() override;

  private:
    // The file open for reading and writing; false (the reason kept) when it cannot be.
    bool writable();
    std::filesystem::path m_path;
    FileStore::Mode m_mode;
    std::unique_ptr<FileStore> m_file;
    bool m_writable = false;
    bool m_made = false; // created by this store
};

class MemoryStore final : public RecordStore {
  public:
    explicit MemoryStore(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
    std::string read(std::uint64_t offset, std::size_t length) override;
    bool write(std::uint64_t offset, std::string_view bytes) override;
    std::uint64_t size() override { return m_bytes.size(); }
    bool truncate(std::uint64_t length) override;
    bool sync() override;
    const std::string &bytes() const { return m_bytes; }
    // After this many more successful writes every write, truncate and sync
    // fails: a program that dies half-way through a step. -1: none fails.
    void failAfterWrites(int writes) { m_writesLeft = writes; }
    // Only the n-th write from now fails (1: the next one), having written
    // the first `written` bytes: a full disk met once, which the program
    // outlives. 0: none fails.
    void failWriteNumber(int n, std::size_t written = 0)
    {
        m_failAt = n;
        m_writtenBeforeFailure = written;
    }
    // Every sync fails from now on (or succeeds again).
    void failSyncs(bool fail) { m_failSyncs = fail; }

  private:
    bool dead() const { return m_writesLeft == 0; }
    std::string m_bytes;
    int m_writesLeft = -1;
    int m_failAt = 0;
    std::size_t m_writtenBeforeFailure = 0;
    bool m_failSyncs = false;
};

} // namespace augurelle
