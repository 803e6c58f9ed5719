// Packs the skin package: the named files of a folder, deflated, into one ZIP whose bytes
// depend on nothing but the files' contents and the given time. No access or change time,
// owner or file mode of the build machine goes in, so two builds give the same package.
//   skin-pack OUT.zip FOLDER SECONDS-SINCE-1970 ENTRY...
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: skin-pack OUT.zip FOLDER SECONDS-SINCE-1970 ENTRY...\n", stderr);
        return 2;
    }
    // The archive's times are local (MS-DOS) times: written in UTC, they do not depend on the
    // build machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string folder = argv[2];
    const auto when = static_cast<time_t>(std::strtoll(argv[3], nullptr, 10));
    int error = 0;
    zip_t* archive = zip_open(argv[1], ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        std::fprintf(stderr, "skin-pack: cannot create %s (libzip error %d)\n", argv[1], error);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        zip_source_t* source = zip_source_file(archive, (folder + "/" + argv[i]).c_str(), 0, -1);
        const zip_int64_t index = source != nullptr ? zip_file_add(archive, argv[i], source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source != nullptr) zip_source_free(source);
            std::fprintf(stderr, "skin-pack: %s: %s\n", argv[i], zip_strerror(archive));
            zip_discard(archive);
            return 1;
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_mtime(archive, entry, when, 0) != 0 ||
            zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0 ||
            zip_file_extra_field_delete(archive, entry, ZIP_EXTRA_FIELD_ALL, ZIP_FL_LOCAL | ZIP_FL_CENTRAL) != 0) {
            std::fprintf(stderr, "skin-pack: %s: %s\n", argv[i], zip_strerror(archive));
            zip_discard(archive);
            return 1;
        }
    }
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "skin-pack: %s: %s\n", argv[1], zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    return 0;
}
