#pragma once
// Where the benchmarks make their files: the folder named by
// KESTROVA_BENCH_DIR (left there, for other tools to search), or else a
// temporary folder removed at exit.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace kestrova {

class BenchFolder {
public:
    BenchFolder() {
        if (const char* given = std::getenv("KESTROVA_BENCH_DIR")) {
            m_path = given;
            return;
        }
        m_path = std::filesystem::temp_directory_path() / ("kestrova-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_path);
        m_owned = true;
    }
    ~BenchFolder() {
        if (m_owned) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    bool m_owned = false;
};

inline BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

}  // namespace kestrova
