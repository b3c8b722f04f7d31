#include "platform/prefs/PreferenceStore.h"

#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::PreferenceStore;
using testing_support::TempDir;

namespace {

std::string key(int index) { return std::string("k").append(std::to_string(index)); }

// Sent once the child's store is open, before its flushes' indices.
constexpr int ready = std::numeric_limits<int>::min();

// A child process that flushes one entry after another and reports each index it saw committed.
// Each flush also moves "last" and "note", so a torn transaction would show as them disagreeing
// with the numbered keys. The child is killed with SIGKILL, at the latest when this object goes.
class Writer {
public:
    Writer(const std::filesystem::path& file, int first) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            writeUntilKilled(file, first, fds[1]);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }

    ~Writer() {
        kill();
        if (readFd_ >= 0) close(readFd_);
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started() const { return pid_ > 0 && readFd_ >= 0; }

    // Waits for the child's first committed flush, so the kill lands among flushes however slow
    // the disk is today.
    bool waitUntilFlushed() {
        int message = ready;
        while (message == ready)
            if (read(readFd_, &message, sizeof message) != static_cast<ssize_t>(sizeof message)) return false;
        firstAck_ = message;
        return true;
    }

    // Kills the child and returns whether it was still running (it never stops on its own).
    bool kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // After the kill: the highest index the child acknowledged, or `none`.
    int lastAcknowledged(int none) const {
        int acked = firstAck_ ? *firstAck_ : none;
        int index = 0;
        while (read(readFd_, &index, sizeof index) == static_cast<ssize_t>(sizeof index))
            if (index != ready) acked = index;
        return acked;
    }

private:
    [[noreturn]] static void writeUntilKilled(const std::filesystem::path& file, int first, int ackFd) {
        auto store = PreferenceStore::open(file);
        if (write(ackFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) _exit(3);
        for (int i = first;; ++i) {
            store->setInt(key(i), i);
            store->setInt("last", i);
            store->setString("note", "entry " + std::to_string(i));
            if (!store->flush()) _exit(2);
            if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::optional<int> firstAck_;
};

TEST(PreferenceStoreCrash, EveryAcknowledgedFlushSurvivesSigkill) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    LogCapture log;
    int next = 0;
    int roundsWithAcks = 0;

    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Writer writer(file, next);
        ASSERT_TRUE(writer.started());
        // Every fourth child is killed at a random point from its start, possibly while it opens
        // the file and recovers the previous child's journal.
        if (round % 4 != 3) {
            ASSERT_TRUE(writer.waitUntilFlushed());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(writer.kill()) << "the writer stopped on its own";
        const int acked = writer.lastAcknowledged(next - 1);
        if (acked >= next) ++roundsWithAcks;

        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store->persistent());
        const int last = store->getInt("last", -1);
        ASSERT_GE(last, acked);
        int missing = 0;
        for (int i = 0; i <= last; ++i) missing += store->getInt(key(i), -1) != i;
        EXPECT_EQ(missing, 0);
        EXPECT_FALSE(store->hasKey(key(last + 1))) << "a flush was only partly committed";
        if (last >= 0) {
            EXPECT_EQ(store->getString("note"), "entry " + std::to_string(last));
        }
        next = last + 1;
    }
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_GT(roundsWithAcks, 20) << "most rounds should get flushes done before the kill";
}

}  // namespace
