// The game's master file opens for the lookup of a built-in race by its name,
// then no more (taken by another program, its rights changed) before the
// lookup by form ID: the system itself refuses the later opens, through
// fanotify's permission events, which let a watcher allow or deny each open.

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/races/BuiltInRaceLookup.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Allows the first `allowed` opens of the file and denies the rest, while it lives.
class OpenGate {
public:
    OpenGate(const std::string& path, int allowed) : m_allowed(allowed) {
        m_fanotify = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (m_fanotify < 0 || pipe2(m_stop, O_CLOEXEC) != 0 ||
            fanotify_mark(m_fanotify, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, path.c_str()) != 0) {
            return;
        }
        m_ready = true;
        m_watcher = std::thread([this] { Answer(); });
    }
    ~OpenGate() {
        if (m_watcher.joinable()) {
            const char stop = 0;
            (void)!write(m_stop[1], &stop, 1);
            m_watcher.join();
        }
        for (int fd : {m_fanotify, m_stop[0], m_stop[1]})
            if (fd >= 0) close(fd);
    }
    OpenGate(const OpenGate&) = delete;
    OpenGate& operator=(const OpenGate&) = delete;

    // False where the system offers no permission events (they need CAP_SYS_ADMIN).
    bool Ready() const { return m_ready; }
    int Opens() const { return m_opens; }

private:
    void Answer() {
        for (;;) {
            pollfd fds[] = {{m_fanotify, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t got = read(m_fanotify, buffer, sizeof buffer);
            if (got <= 0) return;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0) continue;
                const fanotify_response response{event->fd, m_opens++ < m_allowed ? FAN_ALLOW : FAN_DENY};
                (void)!write(m_fanotify, &response, sizeof response);
                close(event->fd);
            }
        }
    }

    int m_allowed;
    std::atomic<int> m_opens{0};
    int m_fanotify = -1;
    int m_stop[2] = {-1, -1};
    bool m_ready = false;
    std::thread m_watcher;
};

FaceValues Earlier() {
    FaceValues values;
    values.fill(7.5f);
    return values;
}

}  // namespace

// The German edition names the Imperial "Kaiserlicher": the lookup by name
// opens the file once and finds nothing, the lookup by form ID opens it again.
TEST(MasterStopsOpeningTest, TheLookupByFormIdSaysThatTheFileDidNotOpen) {
    TempDir dir;
    const std::string master = dir.Path("Oblivion.esm");
    WriteFileBytes(master, BuildMasterFile(MasterEdition::German));
    {
        OpenGate gate(master, 1);
        if (!gate.Ready()) GTEST_SKIP() << "the system offers no fanotify permission events here";
        const BuiltInRaceLookup lookup = LoadBuiltInRaceFaceValues(master, "Imperial", Earlier());
        EXPECT_EQ(lookup.result, RaceLookupResult::FileNotOpened);
        EXPECT_EQ(lookup.raceValues, Earlier());
        EXPECT_EQ(gate.Opens(), 2);
    }
    // With both opens let through, the same lookup finds the race.
    OpenGate gate(master, 2);
    ASSERT_TRUE(gate.Ready());
    const BuiltInRaceLookup lookup = LoadBuiltInRaceFaceValues(master, "Imperial", Earlier());
    EXPECT_EQ(lookup.result, RaceLookupResult::Loaded);
    EXPECT_EQ(lookup.foundBy, RaceFoundBy::FormId);
    EXPECT_EQ(lookup.raceValues, BuiltInRaceValues(5));
}

}  // namespace kestrova
