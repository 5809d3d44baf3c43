/*
 * Turns a page layout file into a PageLayout: the MAINWINDOW settings, then each INFO record (one
 * comma-separated control line), highest key first, with the properties of its DADOS record. The
 * limits of layout_limits.h are enforced while reading: a record past kMaxControls or past its
 * pool's kPoolSize is skipped and counted in skippedRecords. When a notes vector is given,
 * problems are collected there, with limit set for those a limit caused. Window ids and pool
 * indexes follow creation order, and the list is reversed at the end so the page holds its
 * controls lowest key first.
 */
#include "setup/pages/layout_reader.h"

#include "setup/base/code_page.h"

#include "setup/pages/layout_limits.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <set>

namespace qx::pages {

namespace {

// Key(3) is "3", Key(3,"t") is "3,t", Key(3,1) is "3,1".
std::string Key(int a) { return std::to_string(a); }

// The layout's numbers as the page may use them; see kMaxLayoutCoordinate.
int Position(const std::string& text) {
    // A position of -50000 reads as -32767; a negative size reads as 0.
    return std::clamp(LeadingNumber(text), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
}
int Size(const std::string& text) { return std::clamp(LeadingNumber(text), 0, kMaxLayoutCoordinate); }
std::string Key(int a, const char* suffix) { return std::to_string(a) + "," + suffix; }
std::string Key(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// Settings stay raw text, except the code page and the clamped pixel width and height.
PageSettings ReadSettings(const KeyValueReader& file) {
    const char* s = "MAINWINDOW";
    PageSettings w;
    w.idcname = file.Read(s, "idcname");
    w.caption = file.Read(s, "caption");
    // bkimage and soundfile are looked up relative to the package folder,
    // so they only lose their braces.
    w.bkimage = RemoveBraces(file.Read(s, "bkimage"));
    w.border = file.Read(s, "border");
    w.startup = file.Read(s, "startup");
    w.bkcolor = file.Read(s, "bkcolor");
    w.width = file.Read(s, "width");
    w.height = file.Read(s, "height");
    w.soundfile = RemoveBraces(file.Read(s, "soundfile"));
    w.minwindow = file.Read(s, "minwindow");
    w.maxwindow = file.Read(s, "maxwindow");
    w.closewindow = file.Read(s, "closewindow");
    w.fontname = file.Read(s, "fontname");
    w.fontsize = file.Read(s, "fontsize");
    w.fontbold = file.Read(s, "fontbold");
    w.fontitalic = file.Read(s, "fontitalic");
    w.codePage = TextCodePage(file.Read(s, "codepage"));
    w.widthPixels = Size(w.width);
    w.heightPixels = Size(w.height);
    return w;
}

// The INFO keys worth visiting, highest first. Only keys present in the file
// can hold a control, so a TOTAL of millions costs nothing.
std::vector<int> RecordKeys(const KeyValueReader& file, int total) {
    // The greater ordering both removes duplicate keys and gives the highest-first order.
    std::set<int, std::greater<int>> keys;
    for (const auto& name : file.Keys("INFO")) {
        // At most nine digits keep stoi within an int; the round trip in Key(k) == name then
        // rejects leading zeros such as "07".
        if (name.empty() || name.size() > 9) continue;
        if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int k = std::stoi(name);
        if (Key(k) == name && k < total) keys.insert(k);
    }
    return {keys.begin(), keys.end()};
}

void Note(std::vector<LayoutNote>* notes, const char* section, const std::string& key, const std::string& text,
          bool limit = false) {
    if (notes) notes->push_back({section, key, text, limit});
}

std::vector<Property> ReadProperties(const KeyValueReader& file, int record, const std::string& folder,
                                     std::vector<LayoutNote>* notes) {
    std::vector<Property> props;
    // The count sits under "<record>,t" and the properties under "<record>,0", "<record>,1" and so
    // on.
    int count = LeadingNumber(file.Read("DADOS", Key(record, "t")));
    // A record claiming more than the limit is not trusted at all.
    if (count > kMaxProperties)
        Note(notes, "DADOS", Key(record, "t"),
             "property record " + std::to_string(record) + " lists " + std::to_string(count) +
                 " properties, more than the " + std::to_string(kMaxProperties) +
                 " a control keeps, so the control gets none of them",
             true);
    // A count of zero or less gives no properties, without a note.
    if (count <= 0 || count > kMaxProperties) return props;
    for (int p = 0; p < count; ++p) {
        const std::string text = file.Read("DADOS", Key(record, p));
        // A property without "|" is noted but still parsed and kept, so every later property keeps
        // its position p, which Value(7) and Value(8) depend on.
        if (notes && text.find('|') == std::string::npos)
            Note(notes, "DADOS", Key(record, p),
                 text.empty() ? "property " + Key(record, p) + " is missing or empty (the record lists " +
                                    std::to_string(count) + ")"
                              : "property " + Key(record, p) + " has no \"|\", so it reads as an empty label and value");
        Property prop = ParseProperty(text);
        // Values are resolved against the layout file's folder.
        prop.value = ApplyBraceRule(prop.value, folder);
        props.push_back(prop);
    }
    return props;
}

bool AllDigits(const std::string& text) {
    // An empty text is not all digits.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What RecordKeys passes over: records that TOTAL promises but the file lacks.
void NoteMissingRecords(int total, const std::vector<int>& present,
                        std::vector<LayoutNote>* notes) {
    if (!notes) return;
    if (total > kMaxControls)
        Note(notes, "INFO", "TOTAL",
             "TOTAL is " + std::to_string(total) + ", more controls than a page holds (" +
                 std::to_string(kMaxControls) + ")",
             true);
    const std::set<int> have(present.begin(), present.end());
    // Only the first min(total, 70) keys are checked, so a TOTAL of a million gives at most 70
    // notes.
    for (int k = 0; k < std::min(total, kControlSlots); ++k)
        if (!have.count(k))
            Note(notes, "INFO", "TOTAL",
                 "INFO has no record " + std::to_string(k) + " although TOTAL is " + std::to_string(total));
}

void TakeProperties(ControlRecord& rec, std::vector<Property> props) {
    rec.properties = std::move(props);
    // Property 0 overrides the default idName that ReadLayout sets before it calls this.
    if (InfoOf(rec.type).idNameAtZero && rec.Has(0)) rec.idName = rec.properties[0].value;
    if (rec.type == ControlType::Button) {
        // The click action is replaced only by a non-empty property 7, while the action argument
        // is always set, empty when property 8 is missing.
        if (rec.Has(7) && !rec.Value(7).empty()) rec.clickAction = rec.Value(7);
        rec.actionArgument = rec.Value(8);
    }
    rec.actionNumber = ActionNumber(rec.properties);
}

}  // namespace

const std::string& ControlRecord::Value(int position) const {
    // A static empty string keeps the returned reference valid for positions the control lacks.
    static const std::string kEmpty;
    return Has(position) ? properties[position].value : kEmpty;
}

Rect ApplySizeRule(ControlType type, const Rect& given) {
    const ControlTypeInfo& info = InfoOf(type);
    // RECT is always 100 by 100 at the origin, whatever the record says; ICON is 32 by 32 at the
    // given position.
    if (type == ControlType::Rect) return {0, 0, 100, 100};
    if (type == ControlType::Icon) return {given.left, given.top, given.left + 32, given.top + 32};
    // Only for types with a limit: a control 20 wide and 10 high under a limit of 20 becomes 90 by
    // 25, while one 40 wide keeps its size.
    if (info.minimumHeightLimit > 0 && given.Width() < 30 && given.Height() < info.minimumHeightLimit)
        return {given.left, given.top, given.left + 90, given.top + 25};
    return given;
}

PageLayout ReadLayout(const KeyValueReader& file, const std::string& layoutPath, std::vector<LayoutNote>* notes) {
    PageLayout page;
    page.window = ReadSettings(file);
    const std::string folder = FolderOf(layoutPath);

    const std::string totalText = file.Read("INFO", "TOTAL", kShortValueBuffer);
    int total = LeadingNumber(totalText);
    // "12abc" is noted and read as 12; an empty TOTAL gets no note, and a negative number shows as
    // 0 in the note.
    if (!totalText.empty() && !AllDigits(totalText))
        Note(notes, "INFO", "TOTAL",
             "TOTAL \"" + totalText + "\" is not a plain number; it reads as " + std::to_string(std::max(total, 0)));
    // Without a positive TOTAL the page gets only its window settings.
    if (total <= 0) return page;

    std::array<int, kPoolCount> used{};
    std::vector<ControlRecord> created;  // creation order, reversed at the end
    const std::vector<int> keys = RecordKeys(file, total);
    NoteMissingRecords(total, keys, notes);
    for (int key : keys) {
        const std::string record = file.Read("INFO", Key(key));
        std::vector<std::string> f = SplitRecord(record);
        if (notes && std::count(record.begin(), record.end(), ',') >= kMaxRecordFields)
            Note(notes, "INFO", Key(key),
                 "record " + Key(key) + " has more than " + std::to_string(kMaxRecordFields) +
                     " fields; the ones after field " + std::to_string(kMaxRecordFields - 1) + " are ignored");
        if (notes && f.size() < 9)
            Note(notes, "INFO", Key(key),
                 "record " + Key(key) + " has " + std::to_string(f.size()) +
                     " fields; without field 8 (the property record) the control has no properties");
        // Missing fields become empty strings, so f[1] to f[8] can always be read; fields past the
        // twentieth are dropped.
        f.resize(kMaxRecordFields);
        ControlType type = ControlTypeFromName(f[5]);
        if (type == ControlType::Unknown) {
            Note(notes, "INFO", Key(key),
                 "record " + Key(key) + ": \"" + f[5] + "\" is not a control type setup makes; the record is skipped");
            continue;
        }
        const ControlTypeInfo& info = InfoOf(type);
        // A skipped record takes no window id and no pool slot, since neither created nor used
        // changes.
        if (static_cast<int>(created.size()) >= kMaxControls || used[info.pool] >= kPoolSize) {
            ++page.skippedRecords;
            Note(notes, "INFO", Key(key),
                 static_cast<int>(created.size()) >= kMaxControls
                     ? "record " + Key(key) + " is skipped: a page holds at most " + std::to_string(kMaxControls) +
                           " controls"
                     : "record " + Key(key) + " is skipped: a page holds at most " + std::to_string(kPoolSize) +
                           (type == ControlType::Bitmap || type == ControlType::Hover
                                ? std::string(" BITMAP and HOVER controls together")
                                : " controls of type " + std::string(info.name)),
                 true);
            continue;
        }
        ControlRecord rec;
        rec.key = key;
        rec.type = type;
        rec.typeName = info.name;
        const int left = Position(f[1]), top = Position(f[2]);
        // With both numbers clamped, each edge is at most 65534 and stays an int.
        Rect given{left, top, left + Size(f[3]), top + Size(f[4])};
        rec.rect = ApplySizeRule(type, given);
        if ((type == ControlType::Bitmap || type == ControlType::Hover) && !f[6].empty())
            rec.text = folder + RemoveBraces(f[6]);
        // The first record created, which has the highest key, gets kFirstControlId: keys 0, 1 and
        // 2 get 3002, 3001 and 3000.
        rec.windowId = kFirstControlId + static_cast<int>(created.size());
        rec.creationNumber = static_cast<int>(created.size());
        rec.poolIndex = used[info.pool];
        // Numbered from 1 within the pool, so BITMAP and HOVER controls share one count.
        rec.idName = DefaultIdName(type, used[info.pool] + 1);
        rec.defaultText = DefaultText(type, used[info.pool] + 1);
        ++used[info.pool];
        // Field 8 names the DADOS record that holds this control's properties.
        TakeProperties(rec, ReadProperties(file, LeadingNumber(f[8]), folder, notes));
        created.push_back(std::move(rec));
    }
    // Reverses the creation order, so the controls are held lowest key first.
    page.controls.assign(std::make_move_iterator(created.rbegin()), std::make_move_iterator(created.rend()));
    return page;
}

}  // namespace qx::pages
