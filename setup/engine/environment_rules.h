// The rules of ENVIRQX: where a variable lives, what one entry does, how an
// appended value is made, which kind of string is written, and when the
// variable is recorded for removal at uninstallation. Pure; the registry
// side is environment.cpp.
#pragma once
#include <string>

namespace qx {

enum class EnvironmentScope { kNone, kUser, kSystem };

// G: "User" or "System" exactly.
EnvironmentScope EnvironmentScopeFrom(const std::string& text);
// The key below HKEY_CURRENT_USER (user) or HKEY_LOCAL_MACHINE (system).
const char* EnvironmentKeyPath(EnvironmentScope scope);
// REGVAL's value for the variable: root, key and name.
std::string EnvironmentLogText(EnvironmentScope scope, const std::string& name);

struct EnvironmentTexts {
    std::string name;         // A
    std::string feature;      // B
    std::string value;        // C, expanded
    std::string removeNow;    // D: "Remove"
    std::string append;       // E: "Append"
    std::string removeLater;  // F: "Remove"
    std::string scope;        // G
};

enum class EnvironmentAction { kNothing, kRemove, kSet, kAppend };

// What the entry does (its feature already passed). An entry without a name
// or with another scope than User or System does nothing.
EnvironmentAction DecideEnvironmentAction(const EnvironmentTexts& e);

// The value after appending: the current value, ";" and the addition. An
// empty or missing current value gives the addition alone (the original
// made it ";addition"); an addition the value already holds as one of its
// ";" parts (compared without regard to case) is not added again, so a
// second installation does not grow a path; an empty addition changes
// nothing.
std::string AppendedEnvironmentValue(const std::string& current, const std::string& addition);

// Whether the value is written as an expandable string: a variable that was
// one stays one (the system's Path holds %SystemRoot% and stops working as a
// plain string), and a new value that refers to another variable (%NAME%)
// becomes one so the reference is resolved. Otherwise a plain string.
bool WriteAsExpandable(bool existedAsExpandable, const std::string& newValue);

// Whether a REGVAL line records the variable for removal at uninstallation.
// Only when F asks for it and the change was made, and the variable is then
// wholly the product's: one it set (its old value, if any, is gone anyway),
// or one that did not exist before it appended to it. A variable that held
// someone else's value before an append is not recorded, since removing it
// would take that value too (the system's Path, say); nor is a variable
// removed now (there is nothing left to remove).
bool RecordsEnvironmentRemoval(EnvironmentAction action, const EnvironmentTexts& e, bool changed,
                               bool existedBefore);

}  // namespace qx
