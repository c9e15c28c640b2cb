/*
 * Serves picture-book zips built from folders of the data directory, together with a fixed set of
 * deliberately faulty ones. Install gathers the entries of each book into entries_, adds the fault
 * packages and registers one route for both the zip and its version text. A zip is made by MakeZip
 * when it is first asked for and then kept in zips_. The mutex guards both maps once requests
 * arrive.
 */
#include "ReadingContentModule.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

namespace fs = std::filesystem;

// The unpacked size of the over-size entry, 300 MiB; being all zeros, it packs to very little.
constexpr std::uint64_t kOverSize = 300ull * 1024 * 1024;

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the pattern is not
    // expanded again. The pattern must not be empty.
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + value.size())) {
        text.replace(at, pattern.size(), value);
    }
}

// A source of zero bytes for the over-size entry, so that nothing that large is ever held in memory.
struct Zeros {
    std::uint64_t size;
    // How many of the bytes have been handed out since the source was opened.
    std::uint64_t at = 0;
};

// The callback through which libzip reads a Zeros; state is the object MakeZip allocated, and the
// source owns it.
zip_int64_t ZeroSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* zeros = static_cast<Zeros*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        zeros->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The last read is cut to what remains, and the one after it returns 0, which libzip takes
        // as the end. With 10 bytes left and 8 asked for, the reads give 8, 2 and 0.
        const std::uint64_t n = std::min<std::uint64_t>(length, zeros->size - zeros->at);
        std::memset(data, 0, static_cast<std::size_t>(n));
        zeros->at += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zeros->size;
        // Only the fields marked as valid count for libzip, so the size needs its flag.
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_FREE:
        // Comes when libzip lets go of the source, whether the archive was written or abandoned;
        // this pairs with the new in MakeZip.
        delete zeros;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

}  // namespace

// Lets libzip write a temporary file, reads that back and removes it. Any failure on the way ends
// with an empty string, and the file is removed in that case too.
std::string ReadingContentModule::MakeZip(const std::vector<Entry>& entries) {
    // A writable array, because mkstemp replaces the trailing X characters with the name it chose.
    char path[] = "/tmp/tessaly-devserver-zip-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        return std::string();
    }
    ::close(fd);
    int err = 0;
    // mkstemp has already created the file, so it is opened with ZIP_TRUNCATE, which ignores its
    // present content.
    zip_t* za = zip_open(path, ZIP_TRUNCATE, &err);
    bool ok = za != nullptr;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        const Entry& e = entries[i];
        zip_source_t* src = nullptr;
        if (e.zeros > 0) {
            src = zip_source_function(za, &ZeroSource, new Zeros{e.zeros});
        } else {
            // The final 0 tells libzip not to free the buffer. It is not copied either and is read
            // only in zip_close, so the entries must stay unchanged until then.
            src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
        }
        const zip_int64_t idx = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (src) {
                // Only a successful zip_file_add hands the source over to the archive; after a
                // failure it is still ours to free.
                zip_source_free(src);
            }
            ok = false;
            break;
        }
        // In Unix zips the upper 16 bits of the external attributes hold the file mode. The link
        // type there makes an unpacker take the content as a link's target.
        const zip_uint32_t mode = e.link ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    std::string bytes;
    // The data is read and written in zip_close. If that fails the archive stays open and has to
    // be discarded; if opening failed, za is null and there is nothing to discard.
    if (ok && zip_close(za) == 0) {
        std::string error;
        ReadWholeFile(path, bytes, error);
    } else if (za) {
        zip_discard(za);
    }
    ::unlink(path);
    return bytes;
}

bool ReadingContentModule::BookEntries(const std::string& folder, const std::string& root,
                                       std::vector<Entry>& entries, std::string& error) {
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            files.push_back(fs::relative(it->path(), folder).string());
        }
    }
    // Both opening the folder and each step report through ec and end the loop, so one test after
    // it covers them.
    if (ec) {
        error = "cannot read " + folder;
        return false;
    }
    // Directory iteration has no fixed order; sorting gives the zip the same entry order on every
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Entry entry;
        entry.name = "pak/" + file;
        if (!ReadWholeFile(folder + "/" + file, entry.content, error)) {
            return false;
        }
        // The path is relative to the book's folder, so only the config.json at its top is
        // changed, not one in a subfolder.
        if (file == "config.json") {
            ReplaceAll(entry.content, "${root}", root);
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

std::map<int, std::vector<ReadingContentModule::Entry>> ReadingContentModule::FaultPackages(const std::string& root) {
    // A config that parses, shared by the packages whose fault lies in another entry, so that the
    // other entry is what sets them apart.
    const std::string good = "{\"version\":1,\"Name\":\"坏包\",\"BGM\":\"title.mp3\",\"img\":\"bg.png\",\"Catalog\":[{\"id\":0,\"url\":\"" +
                             root + "sample/dot.png\"}]}";
    std::map<int, std::vector<Entry>> packages;
    packages[901] = {{"pak/config.json", good}, {"../escape.txt", "out"}};
    packages[902] = {{"pak/config.json", good}, {"/tmp/tessaly-absolute.txt", "out"}};
    // The third value marks the entry as a link, whose content is the target.
    packages[903] = {{"pak/config.json", good}, {"pak/link", "/etc/passwd", true}};
    packages[904] = {{"pak/bg.png", "no config"}};
    packages[905] = {{"pak/config.json", "{\"Name\": \"没有结尾\", "}};
    packages[906] = {{"pak/config.json",
                      "{\"version\":1,\"Name\":\"爬出去\",\"BGM\":\"../../keyvalues.xml\",\"img\":\"/etc/passwd\","
                      "\"Catalog\":[{\"id\":1,\"dir\":\"../..\",\"version\":1,\"list\":[]}]}"}};
    Entry big;
    big.name = "pak/big.bin";
    big.zeros = kOverSize;
    packages[907] = {{"pak/config.json", good}, big};
    return packages;
}

bool ReadingContentModule::Known(int rid) {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(rid) != 0;
}

std::string ReadingContentModule::Package(int rid) {
    // Held while the zip is built, so two requests for the same book build it once; requests for
    // other books wait meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    auto made = zips_.find(rid);
    if (made != zips_.end()) {
        return made->second;
    }
    auto entries = entries_.find(rid);
    if (entries == entries_.end()) {
        return std::string();
    }
    std::string zip = MakeZip(entries->second);
    zips_[rid] = zip;
    return zip;
}

bool ReadingContentModule::Install(Registry& registry, std::string& error) {
    Server& server = registry.GetServer();
    const std::string root = server.BaseUrl();
    const std::string books = server.DataPath(kBooksFolder);
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(books, ec)) {
        const std::string name = item.path().filename().string();
        const int rid = std::atoi(name.c_str());
        // Only folders named by a plain positive number are books. atoi reads both "012" and "12a"
        // as 12, but neither equals "12", so they are skipped.
        if (!item.is_directory() || rid <= 0 || std::to_string(rid) != name) {
            continue;
        }
        std::vector<Entry> entries;
        if (!BookEntries(item.path().string(), root, entries, error)) {
            return false;
        }
        entries_[rid] = std::move(entries);
    }
    // A folder that cannot be opened yields an empty iteration and sets ec, hence the test after
    // the loop.
    if (ec) {
        error = "no folder " + books;
        return false;
    }
    for (auto& fault : FaultPackages(root)) {
        // Added after the books, so a fault package replaces a book folder with the same number.
        entries_[fault.first] = std::move(fault.second);
    }
    registry.Get(
        R"(/flash/tamor/newqrlm/(\d+)/game/(pak\.zip|ver\.txt))",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            const int rid = std::atoi(request.matches[1].str().c_str());
            const bool zip = request.matches[2].str() == "pak.zip";
            if (zip) {
                server.Record("GET package " + std::to_string(rid));
            }
            // An empty text stands for an unknown book in both cases, which lets the one test
            // below answer 404 for the zip and the version.
            const std::string bytes = zip ? Package(rid) : std::string(Known(rid) ? "1" : "");
            if (bytes.empty()) {
                response.status = 404;
                response.set_content("no such book", "text/plain; charset=utf-8");
                return;
            }
            // Any version text counts as new for the app, which forgets the one it had on every entry.
            response.set_content(bytes, zip ? "application/zip" : "text/plain; charset=utf-8");
        },
        "flash/tamor/newqrlm/<book>/game/pak.zip | ver.txt?r=<unix time>");
    return true;
}

}  // namespace devserver
