#ifndef TS_CHILDPROCESS_H
#define TS_CHILDPROCESS_H

// For tests that must meet the file system as an ordinary user does, also when
// they run as root (as CI does), where no permission bit stops a write.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace TestSupport {

// The account a root test hands its files to before it becomes it.
constexpr uid_t kNobody = 65534;

// What action returned, run in a forked child that first becomes nobody when
// asNobody is set; "<child failed>" when the child did not end well.
inline std::string runInChild(const std::function<std::string()>& action, bool asNobody) {
    int channel[2];
    if (pipe(channel) != 0)
        return "<pipe failed>";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        const std::string said = action();
        const ssize_t wrote = write(channel[1], said.data(), said.size());
        _exit(wrote == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    close(channel[1]);
    std::string said;
    char buffer[512];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return said;
}

} // namespace TestSupport

#endif
