// A folder of its own for one test, under the system's temporary folder,
// removed with all it holds when the test ends. Its name is made unique by
// mkdtemp, so tests running side by side, or two sessions of one machine,
// never share it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class TempFolder {
  public:
    explicit TempFolder(const std::string &prefix = "test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder: " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return m_path / name; }

    // Writes the bytes to a file of the folder (its sub-folders made as needed).
    std::filesystem::path write(const std::filesystem::path &name, const std::string &bytes) const
    {
        const std::filesystem::path file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // The bytes of a file of the folder ("" when it cannot be read).
    std::string read(const std::filesystem::path &name) const { return readFile(m_path / name); }

    // Names of what the folder holds, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto &item : std::filesystem::directory_iterator(m_path))
            result.push_back(item.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

    std::size_t count() const { return names().size(); }

    // The bytes of any file ("" when it cannot be read).
    static std::string readFile(const std::filesystem::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path m_path;
};
