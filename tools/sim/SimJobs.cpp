/*
 * Spreads runs over forked child processes and gathers their records through pipes, one line of
 * text per run. A fork gives each job its own copy of the game's global state, so runs in
 * different jobs cannot disturb each other. In a child, playShare plays and encodes; in the
 * parent, play polls the pipes, decodes whole lines and sorts the records by run index before
 * returning them.
 */
#include "tools/sim/SimJobs.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may accept only part of the text, so the loop continues from what was written; a
        // call interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A child: plays its share of the runs and writes one line per run.
[[noreturn]] void playShare(int job, int jobs, int runs, int fd,
                            const std::function<SimRunRecord(int)>& play)
{
    // Jobs take runs in strides: with 3 jobs and 8 runs, job 0 plays 0, 3, 6, job 1 plays 1, 4, 7
    // and job 2 plays 2, 5.
    for (int i = job; i < runs; i += jobs) {
        if (!writeAll(fd, SimJobs::encode(i, play(i)))) {
            std::_Exit(1);
        }
    }
    ::close(fd);
    // _Exit skips exit handlers and static destructors, which the child inherited from the parent
    // and must not run a second time.
    std::_Exit(0);
}

struct Child
{
    pid_t pid = -1;
    int fd = -1;
    std::string pending; // text read but not yet a whole line
};

} // namespace

std::string SimJobs::encode(int index, const SimRunRecord& record)
{
    const SimRun& run = record.run;
    std::string line;
    char buffer[256];
    // %a writes the seconds in hexadecimal, so the parent gets back exactly the same double and
    // the totals match those of a single job.
    std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d %a %zu", index, run.cleared ? 1 : 0,
                  run.continues, run.floorsWon, run.floorsLost, run.points, run.simSeconds,
                  record.floors.size());
    line += buffer;
    for (size_t f = 0; f < record.floors.size(); ++f) {
        const SimFloor& fl = record.floors[f];
        std::snprintf(buffer, sizeof buffer,
                      " %d %d %" PRId64 " %" PRId64 " %" PRId64 " %d %d %d %d %d", fl.wins,
                      fl.losses, f < record.floorFrames.size() ? record.floorFrames[f] : 0,
                      fl.experience, fl.gold, fl.drops[0], fl.drops[1], fl.drops[2],
                      fl.drops[3], fl.levels);
        line += buffer;
    }
    // The reason goes last because it may contain spaces; it must not contain a newline, which
    // ends the record.
    line += " " + run.stopped + "\n";
    return line;
}

bool SimJobs::decode(const std::string& line, int& index, SimRunRecord& record)
{
    std::istringstream in(line);
    int cleared = 0;
    std::string seconds;
    size_t floors = 0;
    SimRun& run = record.run;
    // The floor count is checked before it is used to size the lists, so a garbled line cannot ask
    // for a huge allocation.
    if (!(in >> index >> cleared >> run.continues >> run.floorsWon >> run.floorsLost >>
          run.points >> seconds >> floors) ||
        floors > 100000) {
        return false;
    }
    run.cleared = cleared == 1;
    run.simSeconds = std::strtod(seconds.c_str(), nullptr);
    record.floors.assign(floors, SimFloor{});
    record.floorFrames.assign(floors, 0);
    for (size_t f = 0; f < floors; ++f) {
        SimFloor& fl = record.floors[f];
        // The floor number is not sent; it follows from the position in the line.
        fl.floor = static_cast<int>(f);
        if (!(in >> fl.wins >> fl.losses >> record.floorFrames[f] >> fl.experience >> fl.gold >>
              fl.drops[0] >> fl.drops[1] >> fl.drops[2] >> fl.drops[3] >> fl.levels)) {
            return false;
        }
    }
    // A run without a reason leaves nothing to read here, so a failed getline is normal and is not
    // treated as an error.
    std::getline(in >> std::ws, run.stopped);
    return true;
}

SimJobs::Outcome SimJobs::play(int runs, int jobs, const std::function<SimRunRecord(int)>& play,
                               const std::function<void(int)>& onDone)
{
    Outcome outcome;
    std::fflush(nullptr); // a child must not write the parent's buffered output again
    std::vector<Child> children;
    for (int job = 0; job < jobs; ++job) {
        int fds[2];
        if (::pipe(fds) != 0) {
            outcome.error = "cannot start job " + std::to_string(job + 1);
            break;
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the pipes opened for earlier jobs and has no use
            // for them.
            for (const Child& other : children) {
                ::close(other.fd);
            }
            playShare(job, jobs, runs, fds[1], play);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            // Jobs already started still finish and their records are collected; this reason is
            // then kept in preference to the one about a missing run.
            outcome.error = "cannot start job " + std::to_string(job + 1);
            break;
        }
        children.push_back(Child{pid, fds[0], {}});
    }

    std::map<int, SimRunRecord> arrived;
    size_t open = children.size();
    while (open > 0) {
        std::vector<pollfd> polls;
        // One entry per child, finished ones too, so that polls[c] belongs to children[c]. poll
        // ignores an entry whose descriptor is -1.
        for (const Child& child : children) {
            polls.push_back({child.fd, POLLIN, 0});
        }
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
            break;
        }
        for (size_t c = 0; c < children.size(); ++c) {
            Child& child = children[c];
            if (child.fd < 0 || polls[c].revents == 0) {
                continue;
            }
            char chunk[65536];
            ssize_t n = ::read(child.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Zero is the end of the pipe. It arrives because the parent closed its own write end
            // right after the fork, before later children could inherit it.
            if (n <= 0) {
                ::close(child.fd);
                child.fd = -1;
                --open;
                continue;
            }
            child.pending.append(chunk, static_cast<size_t>(n));
            // A read may end in the middle of a line; the rest stays in pending until the next
            // chunk completes it.
            for (size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
                int index = -1;
                SimRunRecord record;
                // A line that cannot be decoded is dropped, and its run then shows up as missing
                // below.
                if (decode(child.pending.substr(0, end), index, record)) {
                    arrived[index] = std::move(record);
                    onDone(static_cast<int>(arrived.size()));
                }
                child.pending.erase(0, end + 1);
            }
        }
    }
    // Collects the children so that none remains a zombie. The exit status is not looked at, since
    // a failed child is noticed by its missing runs.
    for (const Child& child : children) {
        int status = 0;
        ::waitpid(child.pid, &status, 0);
    }
    for (int i = 0; i < runs; ++i) {
        auto found = arrived.find(i);
        // Stops at the first gap: if indexes 0, 1 and 3 arrived, the first two records are
        // returned and the error names run 3, counted from 1.
        if (found == arrived.end()) {
            if (outcome.error.empty()) {
                outcome.error = "run " + std::to_string(i + 1) + " did not come back from its job";
            }
            break;
        }
        outcome.records.push_back(std::move(found->second));
    }
    return outcome;
}
