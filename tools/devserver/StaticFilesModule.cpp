/*
 * Checks the served folder once at installation, then maps each request path onto a file below it
 * and reads that file from disk anew, so edits show without a restart.
 */
#include "StaticFilesModule.h"

#include <sys/stat.h>

#include "DataFiles.h"
#include "Server.h"
#include "base/Spew.h"

namespace devserver {

bool StaticFilesModule::Install(Registry& registry, std::string& error) {
    root_ = registry.GetServer().DataPath(kFolder);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes; a plain file of that name fails
    // the installation.
    if (::stat(root_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "no folder " + root_;
        return false;
    }
    // The handler reads root_ through this on each request, so the module must outlive the route.
    registry.Fallback(
        "/(.*)",
        [this](const httplib::Request& request, httplib::Response& response) {
            std::string file;
            std::string contents;
            std::string readError;
            switch (ResolveDataPath(root_, request.path, file)) {
            case DataPathResult::kRefused:
                Warning("devserver: refused a path outside the data folder\n");
                response.status = 403;
                response.set_content("forbidden", "text/plain; charset=utf-8");
                return;
            case DataPathResult::kMissing:
                response.status = 404;
                response.set_content("not found", "text/plain; charset=utf-8");
                return;
            case DataPathResult::kFound:
                break;
            }
            // A file can resolve and still be unreadable, for example when removed in between;
            // that gives 500, not 404.
            if (!ReadWholeFile(file, contents, readError)) {
                Warning("devserver: %s\n", readError.c_str());
                response.status = 500;
                response.set_content("cannot read the file", "text/plain; charset=utf-8");
                return;
            }
            response.set_content(contents, ContentTypeOf(file));
        },
        "<path of a file below files/ in the data folder>");
    return true;
}

}  // namespace devserver
