// The registry and service steps of an undo run.
#include "qxexec/log_paths.h"
#include "qxexec/undo_run.h"

namespace qx {

namespace {

bool HasName(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names)
        if (SameText(n, name)) return true;
    return false;
}

bool OnlyNames(const std::vector<std::string>& names, std::initializer_list<const char*> allowed) {
    for (const auto& n : names) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || SameText(n, a);
        if (!ok) return false;
    }
    return true;
}

std::string FirstNames(const RegistryContent& c) {
    std::string text;
    int n = 0;
    for (const auto& v : c.values) {
        if (n++ == 3) break;
        if (!text.empty()) text += ", ";
        text += v.empty() ? "(default)" : v;
    }
    for (const auto& k : c.subkeys) {
        if (n++ >= 3) break;
        if (!text.empty()) text += ", ";
        text += k + "\\";
    }
    return text;
}

}  // namespace

void UndoRun::Denied(ItemResult* r) {
    r->outcome = Outcome::Left;
    r->reason = Reason::AccessDenied;
    Record(*r);
}

void UndoRun::RegistryValue(const UndoStep& s) {
    ItemResult r = Item(s);
    const ValueReading* found = nullptr;
    int matches = 0;
    for (const auto& reading : s.readings) {
        const RegistryContent c = m_.Content(s.root, reading.key);
        if (c.denied) {
            r.outcome = Outcome::Left;
            r.reason = Reason::AccessDenied;
            return Record(r);
        }
        if (c.exists && HasName(c.values, reading.name)) {
            ++matches;
            found = &reading;
        }
    }
    if (matches == 0) {
        r.outcome = Outcome::AlreadyGone;
    } else if (matches > 1) {
        r.outcome = Outcome::Left;
        r.reason = Reason::AmbiguousValue;
    } else {
        Settle(m_.DeleteValue(s.root, found->key, found->name), &r);
    }
    Record(r);
}

void UndoRun::EnvironmentValue(const UndoStep& s) {
    ItemResult r = Item(s);
    const StringValue v = m_.ReadString(s.root, s.key, s.name);
    if (!v.exists) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    r.outcome = Outcome::Left;
    if (!v.text) {
        r.reason = Reason::VariableNotOwned;
        return Record(r);
    }
    const EnvironmentEdit edit = EditEnvironmentValue(s.name, v.data, plan_.productFolders);
    switch (edit.action) {
    case EnvironmentEdit::Delete:
        Settle(m_.DeleteValue(s.root, s.key, s.name), &r);
        break;
    case EnvironmentEdit::Write:
        Settle(m_.WriteString(s.root, s.key, s.name, edit.value, v.expandable), &r);
        r.detail = edit.value;
        break;
    case EnvironmentEdit::LeaveShared:
        r.reason = Reason::VariableOfWindows;
        break;
    case EnvironmentEdit::LeaveNoPart:
        r.reason = Reason::VariableNotOwned;
        break;
    }
    if (r.outcome == Outcome::Removed) environmentChanged_ = true;
    Record(r);
}

// The association pointed the extension at the product's file type. The
// default value goes when it still names one of the log's types; the key
// goes when nothing else is left in it (an extension that was there before
// keeps its other entries, and its earlier type is not known).
void UndoRun::ExtensionKey(const UndoStep& s) {
    ItemResult r = Item(s);
    const RegistryContent c = m_.Content(RegRoot::ClassesRoot, s.key);
    if (!c.exists) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    if (c.denied) return Denied(&r);
    const StringValue def = m_.ReadString(RegRoot::ClassesRoot, s.key, "");
    if (def.exists && !def.data.empty()) {
        if (!HasName(s.types, def.data)) {
            r.outcome = Outcome::Left;
            r.reason = Reason::ExtensionChanged;
            r.detail = def.data;
            return Record(r);
        }
        const ActResult a = m_.DeleteValue(RegRoot::ClassesRoot, s.key, "");
        if (a != ActResult::Done && a != ActResult::Missing) {
            Settle(a, &r);
            return Record(r);
        }
        associationsChanged_ = true;
    }
    const RegistryContent after = m_.Content(RegRoot::ClassesRoot, s.key);
    if (!after.values.empty() || !after.subkeys.empty() || IsProtectedKey(RegRoot::ClassesRoot, s.key)) {
        r.outcome = Outcome::Left;
        r.reason = Reason::ExtensionKept;
        r.detail = FirstNames(after);
        return Record(r);
    }
    Settle(m_.DeleteKey(RegRoot::ClassesRoot, s.key), &r);
    associationsChanged_ = true;
    Record(r);
}

// A file type goes as a whole only when it holds exactly what an
// association writes: a description, DefaultIcon and shell\Open\Command,
// each with only its default value.
void UndoRun::TypeKey(const UndoStep& s) {
    ItemResult r = Item(s);
    const RegRoot hkcr = RegRoot::ClassesRoot;
    const RegistryContent type = m_.Content(hkcr, s.key);
    if (!type.exists) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    if (type.denied) return Denied(&r);
    bool ours = OnlyNames(type.values, {""}) && OnlyNames(type.subkeys, {"DefaultIcon", "shell"});
    for (const auto& sub : type.subkeys) {
        if (!ours) break;
        const RegistryContent c = m_.Content(hkcr, s.key + "\\" + sub);
        if (c.denied) return Denied(&r);
        if (SameText(sub, "DefaultIcon")) {
            ours = OnlyNames(c.values, {""}) && c.subkeys.empty();
            continue;
        }
        ours = c.values.empty() && OnlyNames(c.subkeys, {"Open"});
        for (const auto& open : c.subkeys) {
            const RegistryContent o = m_.Content(hkcr, s.key + "\\" + sub + "\\" + open);
            ours = ours && o.values.empty() && OnlyNames(o.subkeys, {"Command"});
            for (const auto& command : o.subkeys) {
                const RegistryContent k = m_.Content(hkcr, s.key + "\\" + sub + "\\" + open + "\\" + command);
                ours = ours && OnlyNames(k.values, {""}) && k.subkeys.empty();
            }
        }
    }
    if (!ours) {
        r.outcome = Outcome::Left;
        r.reason = Reason::TypeNotOwned;
        return Record(r);
    }
    Settle(m_.DeleteKeyTree(hkcr, s.key), &r);
    associationsChanged_ = true;
    Record(r);
}

// The log records the keys the run made sure of, whether they were there
// before or not; a key goes only when nothing is left in it.
void UndoRun::RegistryKey(const UndoStep& s) {
    ItemResult r = Item(s);
    const RegistryContent c = m_.Content(s.root, s.key);
    if (!c.exists) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    if (c.denied) return Denied(&r);
    if (!c.values.empty() || !c.subkeys.empty()) {
        r.outcome = Outcome::Left;
        r.reason = Reason::KeyNotEmpty;
        r.detail = FirstNames(c);
        return Record(r);
    }
    Settle(m_.DeleteKey(s.root, s.key), &r);
    Record(r);
}

// A service is stopped and deleted when it still runs one of the product's
// programs; a service of that name that runs something else is not ours.
void UndoRun::Service(const UndoStep& s) {
    ItemResult r = Item(s);
    std::string command;
    switch (m_.QueryService(s.name, &command)) {
    case ServiceQuery::Missing:
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    case ServiceQuery::Denied:
        r.outcome = Outcome::Left;
        r.reason = Reason::AccessDenied;
        return Record(r);
    case ServiceQuery::Present:
        break;
    }
    if (!CommandLineIsProducts(command, plan_.productFolders, plan_.productFiles)) {
        r.outcome = Outcome::Left;
        r.reason = Reason::ServiceNotOwned;
        r.detail = command;
        return Record(r);
    }
    const bool stopped = m_.StopService(s.name);
    Settle(m_.DeleteService(s.name), &r);
    if (r.outcome == Outcome::Removed && !stopped) {
        // Marked for deletion: it goes when it stops, at the latest at restart.
        r.outcome = Outcome::AtRestart;
        r.reason = Reason::ServiceStillRunning;
    }
    Record(r);
}

void UndoRun::UninstallEntry(const UndoStep& s) {
    ItemResult r = Item(s);
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + places_.productCode;
    if (places_.productCode.empty() || !m_.Content(RegRoot::LocalMachine, key).exists) {
        // A run cut short before its registration has no entry.
        r.outcome = Outcome::Skipped;
        return Record(r);
    }
    Settle(m_.DeleteKeyTree(RegRoot::LocalMachine, key), &r);
    Record(r);
}

}  // namespace qx
