#include "tests/formats/clap/ClapTestBinary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace
{
struct LoadedBinary
{
    void* handle = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    std::string error;

    LoadedBinary()
    {
        handle = dlopen (VELLAMOR_CLAP_BINARY, RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            error = dlerror();
            return;
        }

        auto* found = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));

        if (found == nullptr)
            error = "no clap_entry";
        else if (! clap_version_is_compatible (found->clap_version))
            error = "incompatible CLAP version";
        else if (! found->init (VELLAMOR_CLAP_BINARY))
            error = "clap_entry.init failed";
        else
            entry = found;
    }

    void unload()
    {
        if (entry != nullptr)
            entry->deinit();

        if (handle != nullptr)
            dlclose (handle);

        entry = nullptr;
        handle = nullptr;
    }
};

LoadedBinary& binary()
{
    static LoadedBinary loaded;
    return loaded;
}

/** Passes everything written to stderr on to the real stderr through a
    child process that watches it for JUCE's reports: assertion failures, and
    objects leaked when the plug-in is unloaded. Being another process, it
    still passes on what a crashing test wrote last. */
class StderrWatch
{
public:
    void start()
    {
        int text[2] {}, verdict[2] {};

        if (pipe (text) != 0 || pipe (verdict) != 0)
            return;

        const auto realStderr = dup (STDERR_FILENO);
        watcher = fork();

        if (watcher == 0)
        {
            close (text[1]);
            close (verdict[0]);
            watch (text[0], realStderr, verdict[1]);
            _exit (0);
        }

        close (text[0]);
        close (verdict[1]);
        close (realStderr);
        verdictEnd = verdict[0];
        savedStderr = dup (STDERR_FILENO);
        dup2 (text[1], STDERR_FILENO);
        close (text[1]);
    }

    /** The reports seen since start(), one per line. */
    std::string stop()
    {
        if (watcher <= 0)
            return {};

        std::cerr.flush();
        std::fflush (stderr);
        dup2 (savedStderr, STDERR_FILENO); // the text pipe's last writer closes: the watcher ends
        close (savedStderr);

        std::string reports;
        char chunk[256];
        for (ssize_t n; (n = read (verdictEnd, chunk, sizeof (chunk))) > 0;)
            reports.append (chunk, static_cast<size_t> (n));

        close (verdictEnd);
        waitpid (watcher, nullptr, 0);
        return reports;
    }

private:
    static void watch (int in, int out, int verdict)
    {
        std::string seen;
        char chunk[4096];

        for (ssize_t n; (n = read (in, chunk, sizeof (chunk))) > 0;)
        {
            [[maybe_unused]] const auto written = write (out, chunk, static_cast<size_t> (n));
            seen.append (chunk, static_cast<size_t> (n));
        }

        for (const std::string report : { "JUCE Assertion failure", "Leaked objects detected" })
        {
            const auto line = report + "\n";

            if (seen.find (report) != std::string::npos && write (verdict, line.c_str(), line.size()) < 0)
                break;
        }
    }

    pid_t watcher = -1;
    int savedStderr = -1, verdictEnd = -1;
};

/** Unloads the binary after the last test, and fails the run when the
    plug-in's JUCE reported an assertion failure or leaked objects. */
class WatchTheBinary : public testing::Environment
{
public:
    void SetUp() override { watch.start(); }

    void TearDown() override
    {
        binary().unload();

        if (const auto reports = watch.stop(); ! reports.empty())
            ADD_FAILURE() << "the plug-in reported:\n"
                          << reports;
    }

private:
    StderrWatch watch;
};

[[maybe_unused]] const auto* const watcher = testing::AddGlobalTestEnvironment (new WatchTheBinary);
} // namespace

const clap_plugin_entry_t* ClapTestBinary::entry()
{
    return binary().entry;
}

const char* ClapTestBinary::loadError()
{
    return binary().error.c_str();
}

const clap_plugin_factory_t* ClapTestBinary::factory()
{
    if (auto* e = entry())
        return static_cast<const clap_plugin_factory_t*> (e->get_factory (CLAP_PLUGIN_FACTORY_ID));

    return nullptr;
}
