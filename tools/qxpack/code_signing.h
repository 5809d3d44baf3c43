// The signing step of the builder: with a certificate given, every program
// the package carries (setup.exe, qxexec.exe and each .exe or .dll of the
// payload) gets an Authenticode signature before it is packed, so users and
// their virus scanners can tell who made it. The signing itself is done by
// Debian's osslsigncode; the author's own files are never changed, signed
// copies travel instead.
#pragma once
#include <filesystem>
#include <string>

#include "tools/qxpack/payload_plan.h"

namespace qx {

// The password comes from a file (its first line) or, without one, from
// this environment variable; a certificate without a password is allowed.
inline constexpr const char* kSigningPasswordVariable = "QXPACK_SIGN_PASSWORD";

struct SigningOptions {
    std::string certificate;   // a .pfx (PKCS#12) file; empty: no signing
    std::string passwordFile;  // empty: the environment variable, if set
    std::string timestampUrl;  // an RFC 3161 time-stamp server; empty: none
    std::string tool = "osslsigncode";
};

// A name the signing takes: .exe or .dll, in any case.
bool IsSignedProgramName(const std::string& name);

// The signing tool is there and is osslsigncode (by what it reports).
bool CheckSigningTool(const SigningOptions& options, std::string* error);

// Writes a signed copy of `program` to `signedCopy`.
bool SignProgram(const SigningOptions& options, const std::filesystem::path& program,
                 const std::filesystem::path& signedCopy, std::string* error);

// Signs every program of the plan into `staging` and points the plan at the
// signed copies.
bool SignPlannedPrograms(const SigningOptions& options, const std::filesystem::path& staging, PayloadPlan* plan,
                         std::string* error);

}  // namespace qx
