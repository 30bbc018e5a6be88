// Byte storage under the fixed-record files: a real file, or memory for
// tests and the fuzzer. Reads past the end come back short; a write past the
// end lets the gap come into being as zeros.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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
};

class FileStore final : public RecordStore {
  public:
    enum class Mode { ReadOnly, ReadWriteCreate };
    // Nothing when the file cannot be opened; `error` then says why, in French.
    static std::unique_ptr<FileStore> open(const std::filesystem::path &path, Mode mode, std::string &error);

    std::string read(std::uint64_t offset, std::size_t length) override;
    bool write(std::uint64_t offset, std::string_view bytes) override;
    std::uint64_t size() override;
    const std::filesystem::path &path() const { return m_path; }

  private:
    FileStore(std::filesystem::path path, std::fstream stream, bool writable);
    std::filesystem::path m_path;
    std::fstream m_stream;
    bool m_writable;
};

class MemoryStore final : public RecordStore {
  public:
    explicit MemoryStore(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
    std::string read(std::uint64_t offset, std::size_t length) override;
    bool write(std::uint64_t offset, std::string_view bytes) override;
    std::uint64_t size() override { return m_bytes.size(); }
    const std::string &bytes() const { return m_bytes; }
    // After this many more successful writes every write fails: a program
    // that dies half-way through a step.
    void failAfterWrites(int writes) { m_writesLeft = writes; }

  private:
    std::string m_bytes;
    int m_writesLeft = -1;
};

} // namespace augurelle
