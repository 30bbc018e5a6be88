// A folder of its own under the system's temporary folder, removed with all
// it holds at the end of the test.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each object makes its own folder when it is built and removes that folder with its contents when
// it is destroyed. Copying is deleted, so only one object removes the folder.
class TempFolder {
  public:
    TempFolder()
    {
        // Clock ticks plus a process-wide counter, so two folders made in the same tick still get
        // different names.
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_path = std::filesystem::temp_directory_path() /
                 ("kinetrope-test-" + std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Removal errors go into `ignored` instead of being thrown.
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

    std::filesystem::path write(const std::string &name, const std::string &bytes) const
    {
        // Replaces any file of that name and returns the file's full path.
        const std::filesystem::path file = m_path / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Names of what the folder holds, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        // Direct entries only, by bare name; count() lists the folder anew on each call.
        for (const auto &item : std::filesystem::directory_iterator(m_path))
            result.push_back(item.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

    std::size_t count() const { return names().size(); }

  private:
    std::filesystem::path m_path;
};
