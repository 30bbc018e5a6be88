#include "records/recordstore.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace augurelle {

std::unique_ptr<FileStore> FileStore::open(const std::filesystem::path &path, Mode mode, std::string &error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "« " + path.filename().string() + " » est un dossier et non un fichier.";
        return nullptr;
    }
    const bool writable = mode == Mode::ReadWriteCreate;
    if (writable && !std::filesystem::exists(path, ec)) {
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create) {
            error = "impossible de créer « " + path.filename().string() + " » : " + std::strerror(errno) + ".";
            return nullptr;
        }
    }
    std::ios::openmode flags = std::ios::binary | std::ios::in;
    if (writable) flags |= std::ios::out;
    std::fstream stream(path, flags);
    if (!stream) {
        error = "impossible d'ouvrir « " + path.filename().string() + " » : " + std::strerror(errno) + ".";
        return nullptr;
    }
    return std::unique_ptr<FileStore>(new FileStore(path, std::move(stream), writable));
}

FileStore::FileStore(std::filesystem::path path, std::fstream stream, bool writable)
    : m_path(std::move(path)), m_stream(std::move(stream)), m_writable(writable)
{
}

std::string FileStore::read(std::uint64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    m_stream.clear();
    m_stream.seekg(static_cast<std::streamoff>(offset));
    if (!m_stream) {
        m_stream.clear();
        return {};
    }
    m_stream.read(bytes.data(), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<std::size_t>(m_stream.gcount()));
    m_stream.clear();
    return bytes;
}

bool FileStore::write(std::uint64_t offset, std::string_view bytes)
{
    if (!m_writable) return false;
    m_stream.clear();
    m_stream.seekp(static_cast<std::streamoff>(offset));
    m_stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    m_stream.flush();
    const bool ok = static_cast<bool>(m_stream);
    m_stream.clear();
    return ok;
}

std::uint64_t FileStore::size()
{
    m_stream.clear();
    m_stream.seekg(0, std::ios::end);
    const std::streamoff end = m_stream.tellg();
    m_stream.clear();
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::string MemoryStore::read(std::uint64_t offset, std::size_t length)
{
    if (offset >= m_bytes.size()) return {};
    return m_bytes.substr(static_cast<std::size_t>(offset), length);
}

bool MemoryStore::write(std::uint64_t offset, std::string_view bytes)
{
    if (m_writesLeft == 0) return false;
    if (m_writesLeft > 0) --m_writesLeft;
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    if (m_bytes.size() < end) m_bytes.resize(end, '\0');
    m_bytes.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    return true;
}

} // namespace augurelle
