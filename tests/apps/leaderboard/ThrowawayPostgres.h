// A throwaway PostgreSQL cluster for tests and benchmarks: initdb in a temporary folder, a server
// on 127.0.0.1 on a free port, stopped and removed again on destruction. The server refuses to
// run as root, so as root (CI) every program of the cluster runs as the system's "postgres" user
// or, failing that, "nobody". Every wait is bounded: a program that hangs is killed.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rollwork::testing {

class ThrowawayPostgres {
public:
    ThrowawayPostgres() {
        std::filesystem::path bin = FindServerPrograms();
        if (bin.empty()) {
            _problem =
                "no PostgreSQL server programs under /usr/lib/postgresql (Debian's postgresql package)";
            return;
        }
        if (geteuid() == 0 && !PickUnprivilegedUser()) {
            _problem =
                "running as root and neither a \"postgres\" nor a \"nobody\" user to run the cluster as";
            return;
        }
        std::string pattern = (std::filesystem::path("/tmp") / "rollwork-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            _problem = "cannot make a temporary folder";
            return;
        }
        _dir = pattern;
        if (_runAs && chown(_dir.c_str(), _runAs->uid, _runAs->gid) != 0) {
            _problem = "cannot hand the temporary folder to the cluster's user";
            return;
        }
        _pgCtl = (bin / "pg_ctl").string();
        std::string data = (_dir / "data").string();
        if (!Run({(bin / "initdb").string(), "-D", data, "-A", "trust", "-U", "rollwork", "-E", "UTF8",
                  "--locale=C", "--no-sync", "--no-instructions"},
                 60)) {
            _problem = "initdb failed: " + Tail("programs.log");
            return;
        }
        // A free port may be taken between looking and binding (tests run side by side): retry.
        for (int attempt = 0; attempt < 3 && !_running; ++attempt) {
            _port = FreeLoopbackPort();
            std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(_port) + " -k " +
                                  _dir.string() +
                                  " -c fsync=off -c shared_buffers=16MB -c dynamic_shared_memory_type=mmap";
            _running = Run({_pgCtl, "start", "-w", "-t", "20", "-D", data, "-l",
                            (_dir / "server.log").string(), "-o", options},
                           30);
        }
        if (!_running) _problem = "the cluster did not start: " + Tail("server.log");
    }

    ~ThrowawayPostgres() {
        if (_running &&
            !Run({_pgCtl, "stop", "-m", "immediate", "-w", "-t", "10", "-D", (_dir / "data").string()}, 15))
            KillPostmaster();
        if (!_dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_dir, ignored);
        }
    }
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    bool running() const { return _running; }
    // Why it is not running (a test skips with it).
    const std::string& problem() const { return _problem; }
    // A connection URI to a fresh database of its own on the cluster.
    std::string Uri(const std::string& database = "postgres") const {
        return "postgresql://rollwork@127.0.0.1:" + std::to_string(_port) + "/" + database;
    }
    int port() const { return _port; }

private:
    struct User {
        uid_t uid;
        gid_t gid;
    };

    static std::filesystem::path FindServerPrograms() {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            std::string version = entry.path().filename().string();
            bool number = !version.empty() && std::all_of(version.begin(), version.end(), ::isdigit);
            if (number && std::filesystem::exists(entry.path() / "bin" / "initdb"))
                found.push_back(entry.path());
        }
        if (found.empty()) return {};
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
        });
        return found.back() / "bin";  // the newest major version
    }

    bool PickUnprivilegedUser() {
        for (const char* name : {"postgres", "nobody"}) {
            if (passwd* pw = getpwnam(name); pw && pw->pw_uid != 0) {
                _runAs = User{pw->pw_uid, pw->pw_gid};
                return true;
            }
        }
        return false;
    }

    static int FreeLoopbackPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        return port;
    }

    // Runs a program (as the unprivileged user when root), its output appended to programs.log;
    // killed after `seconds`. Answers whether it exited with status 0.
    bool Run(const std::vector<std::string>& arguments, double seconds) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::string log = (_dir / "programs.log").string();
        std::string dir = _dir.string();
        std::optional<User> runAs = _runAs;
        pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            // Only async-signal-safe calls between fork and exec.
            if (runAs && (setgroups(0, nullptr) != 0 || setgid(runAs->gid) != 0 || setuid(runAs->uid) != 0))
                _exit(126);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            int in = open("/dev/null", O_RDONLY);
            if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
                chdir(dir.c_str()) != 0)
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The last resort when pg_ctl cannot stop it: the postmaster's pid is the first line of its pid file.
    void KillPostmaster() {
        std::ifstream pidFile(_dir / "data" / "postmaster.pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0) {
            kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    std::string Tail(const std::string& file) const {
        std::ifstream in(_dir / file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.size() > 600 ? all.substr(all.size() - 600) : all;
    }

    std::string _problem;
    std::filesystem::path _dir;
    std::string _pgCtl;
    std::optional<User> _runAs;
    int _port = 0;
    bool _running = false;
};

}  // namespace rollwork::testing
