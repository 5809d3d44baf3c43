/*
 * Pure string rules for environment-variable entries, with no registry access. They map the scope
 * text to a registry key and a log text, choose what an entry does, build an appended value, pick
 * the string type, and decide whether a removal line is logged. environment.cpp calls them per
 * entry in that order.
 */
#include "setup/engine/environment_rules.h"

namespace qx {

namespace {

// ASCII-only lowering: letters outside A-Z compare exactly, so the path comparison ignores only
// plain English case.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

// Case-sensitive, so "user" or "SYSTEM" gives kNone, and DecideEnvironmentAction then returns
// kNothing.
EnvironmentScope EnvironmentScopeFrom(const std::string& text) {
    if (text == "User") return EnvironmentScope::kUser;
    if (text == "System") return EnvironmentScope::kSystem;
    return EnvironmentScope::kNone;
}

const char* EnvironmentKeyPath(EnvironmentScope scope) {
    switch (scope) {
    case EnvironmentScope::kUser: return "Environment";
    case EnvironmentScope::kSystem: return "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    case EnvironmentScope::kNone: break;
    }
    return "";
}

std::string EnvironmentLogText(EnvironmentScope scope, const std::string& name) {
    switch (scope) {
    case EnvironmentScope::kUser: return std::string("HKEY_CURRENT_USER\\") + EnvironmentKeyPath(scope) + "\\" + name;
    case EnvironmentScope::kSystem:
        return std::string("HKEY_LOCAL_MACHINE\\") + EnvironmentKeyPath(scope) + "\\" + name;
    case EnvironmentScope::kNone: break;
    }
    return std::string();
}

EnvironmentAction DecideEnvironmentAction(const EnvironmentTexts& e) {
    if (e.name.empty() || EnvironmentScopeFrom(e.scope) == EnvironmentScope::kNone) return EnvironmentAction::kNothing;
    // D is checked before E, so an entry asking both to remove and to append removes.
    if (e.removeNow == "Remove") return EnvironmentAction::kRemove;
    if (e.append == "Append") return EnvironmentAction::kAppend;
    return EnvironmentAction::kSet;
}

std::string AppendedEnvironmentValue(const std::string& current, const std::string& addition) {
    if (addition.empty()) return current;
    if (current.empty()) return addition;
    // Splits the current value at each ';' and compares every part with the addition. For example,
    // current "C:\A;c:\b" with addition "C:\B" matches the second part, so the value comes back
    // unchanged. Current "C:\A" with addition "D:\x" gives "C:\A;D:\x".
    for (std::size_t start = 0;;) {
        const std::size_t end = current.find(';', start);
        const std::string part = current.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (SameNoCase(part, addition)) return current;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return current + ";" + addition;
}

bool WriteAsExpandable(bool existedAsExpandable, const std::string& newValue) {
    if (existedAsExpandable) return true;
    const std::size_t open = newValue.find('%');
    if (open == std::string::npos) return false;
    const std::size_t close = newValue.find('%', open + 1);
    // At least one character must sit between the first '%' and the next one: "%PATH%" is
    // expandable, while "100%" and "%%" are not.
    return close != std::string::npos && close > open + 1;
}

bool RecordsEnvironmentRemoval(EnvironmentAction action, const EnvironmentTexts& e, bool changed,
                               bool existedBefore) {
    // An F that is not exactly "Remove", or a write or delete that did not happen, records
    // nothing, whatever the action.
    if (e.removeLater != "Remove" || !changed) return false;
    switch (action) {
    case EnvironmentAction::kSet: return true;
    case EnvironmentAction::kAppend: return !existedBefore;
    case EnvironmentAction::kRemove:
    case EnvironmentAction::kNothing: break;
    }
    return false;
}

}  // namespace qx
