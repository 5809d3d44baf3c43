// The native builder writes single cabinets with libgcab. libgcab cannot span
// a set over several cabinets; the Windows build of qxpack does that.
#include "tools/qxpack/cabinet_writer.h"

#include <libgcab.h>

namespace qx {

namespace {

template <class T>
struct GObjectRef {
    T* p = nullptr;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef() {
        if (p) g_object_unref(p);
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

bool Fail(std::string* error, const std::string& what, GError* gerror) {
    if (error) *error = what + (gerror ? std::string(": ") + gerror->message : std::string());
    if (gerror) g_error_free(gerror);
    return false;
}

}  // namespace

bool CanWriteCabinetSets() { return false; }

bool WriteCabinet(const std::vector<PayloadFile>& files, const std::filesystem::path& cabinetPath, std::string* error) {
    GObjectRef<GCabCabinet> cabinet(gcab_cabinet_new());
    // One folder: the whole payload is one compressed stream, as small as MSZIP makes it.
    GObjectRef<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
    GError* gerror = nullptr;
    for (const auto& f : files) {
        GObjectRef<GFile> source(g_file_new_for_path(f.source.c_str()));
        // Names are the ANSI bytes of data.inf, which setup takes as they
        // are; libgcab marks any name with bytes above 127 as UTF-8, which
        // would make setup read it in another encoding.
        for (unsigned char c : f.name)
            if (c > 127) {
                if (error)
                    *error = "the payload name " + f.name + " has characters outside ASCII, which this build "
                             "cannot store unchanged; run the Windows build (qxpack.exe) under Wine";
                return false;
            }
        GObjectRef<GCabFile> entry(gcab_file_new_with_file(f.name.c_str(), source.p));
        if (!gcab_folder_add_file(folder.p, entry.p, FALSE, nullptr, &gerror))
            return Fail(error, "cannot add " + f.source.string() + " to the cabinet", gerror);
    }
    if (!gcab_cabinet_add_folder(cabinet.p, folder.p, &gerror))
        return Fail(error, "cannot make the cabinet", gerror);
    GObjectRef<GFile> target(g_file_new_for_path(cabinetPath.c_str()));
    GObjectRef<GFileOutputStream> out(g_file_replace(target.p, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &gerror));
    if (!out.p) return Fail(error, "cannot write " + cabinetPath.string(), gerror);
    if (!gcab_cabinet_write_simple(cabinet.p, G_OUTPUT_STREAM(out.p), nullptr, nullptr, nullptr, &gerror))
        return Fail(error, "cannot write " + cabinetPath.string(), gerror);
    if (!g_output_stream_close(G_OUTPUT_STREAM(out.p), nullptr, &gerror))
        return Fail(error, "cannot write " + cabinetPath.string(), gerror);
    return true;
}

bool WriteCabinetSet(const std::vector<PayloadFile>&, const std::filesystem::path&, std::uint64_t, std::uint64_t,
                     int*, std::string* error) {
    if (error)
        *error = "split sets are written with the system's cabinet library, which this build of qxpack has not; "
                 "run the Windows build (qxpack.exe) under Wine for --form split";
    return false;
}

}  // namespace qx
