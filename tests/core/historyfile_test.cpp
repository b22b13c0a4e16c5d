// The history file: its lines read back whole, torn and damaged lines are skipped, it stays
// within its bounds, copies killed at any moment or running at once lose nothing else, and a
// file that cannot be written is told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "child_process.h"
#include "dice/historyfile.h"
#include "platform/journal.h"
#include "temp_dir.h"

namespace {

// Writes entries as journal lines, then damages, compacts or appends to them, and checks what can
// still be read. The entries built here go through JournalLine and ReadJournal in memory first,
// then through a HistoryFile attached to a RollHistory. The last tests run history_writer as
// separate processes on one file, kill them or let two append together, and use the running number
// in the input text to find gaps. JournalLine writes an entry as one line, and ReadJournal returns
// the entries in file order, oldest first, whereas the history lists the newest first.
HistoryEntry Entry(RollKind kind, const std::string& input, DiceList dice, DiceList pool = {}) {
    HistoryEntry entry;
    entry.number = 7;
    StampEntry(entry, "2027-01-02 21:45:09");
    entry.kind = kind;
    entry.mw = 5;
    entry.input = input;
    entry.dice = std::move(dice);
    entry.pool = std::move(pool);
    return entry;
}

// EntryLine shows the luck rounded and leaves out the date, so the fields behind the line are
// compared as well. The luck is compared without a tolerance because writing and reading must give
// back the same double.
void ExpectSame(const HistoryEntry& read, const HistoryEntry& written) {
    EXPECT_EQ(EntryLine(read), EntryLine(written));
    EXPECT_EQ(read.date, written.date);
    EXPECT_EQ(read.mw, written.mw);
    EXPECT_EQ(read.dice, written.dice);
    EXPECT_EQ(read.pool, written.pool);
    EXPECT_EQ(read.luck, written.luck);  // to the last bit
    EXPECT_EQ(read.total, written.total);
}

std::vector<HistoryEntry> EveryKind() {
    HistoryEntry probe = Entry(RollKind::Probe, "5 W6 + 2 Pool, MW 5", {17, 11, 5, 5, 5, 1}, {6});
    probe.successes = 6;
    probe.ones = 1;
    // A value with this many digits would come back changed if the line held a shortened number;
    // the third used for karma below has the same effect.
    probe.luck = 0.1875000000000002;
    probe.patzer = true;
    HistoryEntry karma = Entry(RollKind::Karma, "2 W6 + 0 Pool neu, MW 5", {4, 2});
    karma.successes = 0;
    karma.ones = 0;
    karma.karmaOf = 6;
    karma.karmaTotal = 6;
    karma.poolOnly = true;
    karma.luck = 1.0 / 3.0;
    HistoryEntry ini = Entry(RollKind::Initiative, "Reaktion 5 + 2 Iniwürfel", {6, 3});
    ini.total = 14;
    // Names a player may type reach the history too: tabs, line breaks and backslashes stay.
    HistoryEntry free = Entry(RollKind::Sonstige, "2 W20\tÄ\\n\nTD1\t\r", {20, -3});
    return {probe, karma, ini, free};
}

TEST(HistoryJournal, EveryKindOfEntryReadsBackAsWritten) {
    std::string bytes;
    for (const HistoryEntry& entry : EveryKind()) {
        const std::string line = JournalLine(entry, "run-1");
        // The first line break must also be the last byte. The Sonstige entry has line breaks in
        // its input, so this holds only because they are written in another form.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line per entry";
        bytes += line;
    }
    const std::vector<StoredEntry> read = ReadJournal(bytes);
    ASSERT_EQ(read.size(), EveryKind().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].run, "run-1");
        ExpectSame(read[i].entry, EveryKind()[i]);
    }
}

TEST(HistoryJournal, TornAndDamagedLinesAreSkippedAndNothingElse) {
    const std::vector<HistoryEntry> entries = EveryKind();
    std::vector<std::string> lines;
    for (const HistoryEntry& entry : entries) {
        lines.push_back(JournalLine(entry, "r"));
    }
    // Keeps the first bytes of a line, as a write cut off at that point would leave them.
    const auto torn = [](const std::string& line, std::size_t keep) {
        return line.substr(0, keep);
    };
    // The cases name the entries that must survive. Glued pieces are the hard ones: a whole record
    // that starts in the middle of a line still has to be found, so the reader cannot simply drop
    // a line that begins badly.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::size_t> kept;  // indexes into entries
    } cases[] = {
        {"torn at the end", lines[0] + lines[1] + torn(lines[2], 20), {0, 1}},
        {"torn before the checksum's last digit",
         lines[0] + torn(lines[1], lines[1].size() - 2),
         {0}},
        // A killed copy's torn piece, and the next copy's line appended right after it.
        {"torn piece glued to the next line",
         lines[0] + torn(lines[1], 30) + lines[2] + lines[3],
         {0, 2, 3}},
        {"torn inside the record start", torn(lines[0], 2) + lines[1], {1}},
        {"a byte changed",
         lines[0] +
             [&] {
                 std::string damaged = lines[1];
                 // One flipped bit leaves the length and the line break as they were, so the
                 // damage shows only in the content.
                 damaged[damaged.size() / 2] ^= 0x01;
                 return damaged;
             }() +
             lines[2],
         {0, 2}},
        {"an empty line and a foreign one",
         lines[0] + "\n" + "Wurf 3, 20:15:03\n" + lines[3],
         {0, 3}},
        {"Windows line breaks",
         lines[0].substr(0, lines[0].size() - 1) + "\r\n" + lines[1],
         {0, 1}},
    };
    for (const auto& c : cases) {
        const std::vector<StoredEntry> read = ReadJournal(c.bytes);
        // The count has to stop the test when it differs, since the loop below uses the same index
        // for both lists.
        ASSERT_EQ(read.size(), c.kept.size()) << c.what;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].entry.input, entries[c.kept[i]].input) << c.what;
        }
    }
}

TEST(HistoryJournal, CompactionKeepsTheNewestWithinBothBounds) {
    // The input of an entry is its position, counted from 1, which later tells which entries were
    // kept.
    const auto journal = [](std::size_t entries, std::size_t dicePerEntry) {
        std::string bytes;
        for (std::size_t n = 1; n <= entries; ++n) {
            HistoryEntry entry =
                Entry(RollKind::Probe, std::to_string(n), DiceList(dicePerEntry, 4));
            bytes += JournalLine(entry, "r");
        }
        return bytes;
    };
    // The first two cases test the bound on entries and the others the bound on dice. 300 entries
    // of 30,000 dice make 9,000,000, of which as many whole entries stay as fit. In the last case
    // two entries together are already one or two dice too many, so just the newest stays.
    const struct {
        std::size_t entries, dicePerEntry, kept;
    } cases[] = {
        {RollHistory::kMaxEntries, 1, RollHistory::kMaxEntries},  // within: left alone
        {RollHistory::kMaxEntries + 50, 1, RollHistory::kMaxEntries},
        {300, 30000, RollHistory::kMaxDice / 30000},
        {3, RollHistory::kMaxDice / 2 + 1, 1},
    };
    for (const auto& c : cases) {
        const std::string bytes = journal(c.entries, c.dicePerEntry);
        const auto compacted = CompactedJournal(bytes);
        // Without anything to drop there is no new text, and the caller goes on with the old
        // bytes.
        ASSERT_EQ(compacted.has_value(), c.kept < c.entries) << c.entries;
        const std::vector<StoredEntry> read = ReadJournal(compacted ? *compacted : bytes);
        ASSERT_EQ(read.size(), c.kept) << c.entries;
        EXPECT_EQ(read.back().entry.input, std::to_string(c.entries)) << "the newest stay";
        // With 10,050 entries and 10,000 kept, the first one left is number 51.
        EXPECT_EQ(read.front().entry.input, std::to_string(c.entries - c.kept + 1));
    }
}

TEST(HistoryFile, EarlierRunsReadBackNewestFirstAndLeerenEmptiesTheFile) {
    TempDir dir;
    const std::string path = dir.File(kHistoryFileName);
    std::vector<std::string> told;
    const MessageSink tell = [&told](const std::string& text, const std::string&) {
        told.push_back(text);
    };
    {
        // The inner scope ends this object before the next one opens the file. Although both live
        // in one process, the second treats the entries of the first as an earlier run.
        HistoryFile earlier(path, tell);
        for (const HistoryEntry& entry : EveryKind()) {
            earlier.Append(entry);
        }
    }
    HistoryFile file(path, tell);
    RollHistory history;
    history.AttachStore(&file);
    // Added before LoadEarlier, so this entry is already in the file when it is read and has to be
    // told apart by its run.
    history.Add(Entry(RollKind::Probe, "this run", {5}));
    history.LoadEarlier();
    const std::vector<HistoryEntry> kind = EveryKind();
    ASSERT_EQ(history.Earlier().size(), kind.size()) << "this run's own entry is not earlier";
    for (std::size_t i = 0; i < kind.size(); ++i) {
        // The file holds the oldest entry first and Earlier the newest, hence the reversed index.
        ExpectSame(history.Earlier()[i], kind[kind.size() - 1 - i]);
    }
    EXPECT_EQ(ReadJournal(ReadBytes(path)).size(), kind.size() + 1);

    // Clearing the history reaches the attached store too, so the file loses this run's entry and
    // the earlier ones alike.
    history.Clear();
    EXPECT_TRUE(history.Earlier().empty());
    EXPECT_TRUE(ReadJournal(ReadBytes(path)).empty());
    EXPECT_TRUE(HistoryFile(path, tell).ReadEarlier().empty());
    EXPECT_TRUE(told.empty());
}

TEST(HistoryFile, AFileThatCannotBeWrittenIsToldOnceAndRollingGoesOn) {
    TempDir dir;
    // A plain file stands where the path needs a folder, so opening the history fails whatever
    // rights the user has.
    WriteBytes(dir.File("not-a-folder"), "x");
    const std::string path = dir.File("not-a-folder/" + std::string(kHistoryFileName));
    std::vector<std::pair<std::string, std::string>> told;
    HistoryFile file(path, [&told](const std::string& text, const std::string& title) {
        told.emplace_back(text, title);
    });
    RollHistory history;
    history.AttachStore(&file);
    for (int n = 0; n < 5; ++n) {
        history.Add(Entry(RollKind::Probe, "roll", {4}));
    }
    // The rolls stay in memory although none of the five could be stored.
    EXPECT_EQ(history.Entries().size(), 5u);
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 asks whether the text starts this way. What follows the path is left
    // open.
    EXPECT_EQ(told[0].first.rfind(std::string(kHistoryFileFailedMessage) + "\n\n" + path + "\n", 0),
              0u)
        << told[0].first;
    EXPECT_EQ(told[0].second, kHistoryTitle);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value is copied before Set runs, because changing the environment may invalidate
        // the pointer from getenv. had_ keeps a variable that was not set apart from an empty one.
        old_ = had_ ? old : "";
        Set(value);
    }
    ~ScopedEnv() { had_ ? Set(old_.c_str()) : Set(nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // A null value removes the variable. On Windows _putenv_s does that when it is given an empty
    // string.
    void Set(const char* value) const {
#ifdef _WIN32
        _putenv_s(name_, value != nullptr ? value : "");
#else
        value != nullptr ? ::setenv(name_, value, 1) : ::unsetenv(name_);
#endif
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(HistoryFile, LivesBesideAPortableCopyOtherwiseInTheUsersDataFolder) {
#ifdef _WIN32
    const std::string home = "C:\\Users\\Ada\\AppData\\Roaming";
    const ScopedEnv appData("APPDATA", home.c_str());
    const std::string data = home + "\\Trevask Dice\\" + kHistoryFileName;
    const std::string beside = std::string("C:\\Spiele\\Trevask\\") + kHistoryFileName;
    // An empty second path marks the portable place, whose history lies next to the settings file.
    // With a second path filled in, the history goes to the user's data folder.
    const SettingsPlace portable{"C:\\Spiele\\Trevask\\trevask_dice.dat", {}};
    const SettingsPlace user{home + "\\Trevask Dice\\trevask_dice.dat",
                             "C:\\Spiele\\Trevask\\trevask_dice.dat"};
#else
    const ScopedEnv dataHome("XDG_DATA_HOME", "/home/ada/.daten");
    // HOME is set too because the default data folder is built from it once XDG_DATA_HOME is of no
    // use.
    const ScopedEnv home("HOME", "/home/ada");
    const std::string data = std::string("/home/ada/.daten/trevask-dice/") + kHistoryFileName;
    const std::string beside = std::string("/opt/trevask/") + kHistoryFileName;
    const SettingsPlace portable{"/opt/trevask/trevask_dice.dat", {}};
    const SettingsPlace user{"/home/ada/.config/trevask-dice/trevask_dice.dat",
                             "/usr/games/trevask_dice.dat"};
#endif
    EXPECT_EQ(HistoryFilePath(portable), beside);
    EXPECT_EQ(HistoryFilePath(user), data);
#ifndef _WIN32
    // A relative path counts as not set, so this and the removed variable below lead to the same
    // folder under HOME.
    dataHome.Set("relative/is/ignored");
    EXPECT_EQ(HistoryFilePath(user),
              std::string("/home/ada/.local/share/trevask-dice/") + kHistoryFileName);
    dataHome.Set(nullptr);
    EXPECT_EQ(HistoryFilePath(user),
              std::string("/home/ada/.local/share/trevask-dice/") + kHistoryFileName);
#endif
}

bool WaitFor(const std::string& path) {
    // Gives up after 2,000 waits of 5 ms, about ten seconds, so a helper that does not start fails
    // the test instead of hanging it.
    for (int i = 0; i < 2000; ++i) {
        if (platform::KindOf(path) == platform::FileKind::Plain) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The entries of each copy, by the number in their input "TAG n", in file order.
std::map<std::string, std::vector<long>> NumbersByCopy(const std::vector<StoredEntry>& read) {
    std::map<std::string, std::vector<long>> numbers;
    for (const StoredEntry& stored : read) {
        const std::string& input = stored.entry.input;
        const std::size_t space = input.find(' ');
        // Splits "k12 340" into the copy "k12" and the number 340. The input has to hold a space,
        // as the ones from history_writer and the "alt" entries do.
        numbers[input.substr(0, space)].push_back(std::atol(input.c_str() + space + 1));
    }
    return numbers;
}

// A copy's entries run without a gap up to the newest; compaction only takes the oldest.
void ExpectUnbroken(const std::string& copy, const std::vector<long>& numbers) {
    // Starting at the second number accepts an empty list and leaves the first number open, since
    // compaction may have taken older ones.
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << copy << " lost entries";
    }
}

TEST(HistoryFile, CopiesKilledAtRandomMomentsLoseAtMostTheEntryBeingWritten) {
    TempDir dir;
    const std::string path = dir.File(kHistoryFileName);
    // A fixed seed repeats the same delays, though the point a copy has reached when it is killed
    // still varies.
    std::mt19937 random(20270103);
    constexpr int kKills = 300;
    int tornLines = 0;
    std::size_t lines = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::string tag = "k" + std::to_string(kill);
        // Count 0 keeps the copy appending until it is killed, and each hundredth entry is a long
        // one that takes longer to write.
        ChildProcess copy(HelperProgram("history_writer"), {path, tag, "0", "100"});
        ASSERT_TRUE(copy.started());
        // The marker appears after the first entry was added, so the copy is sure to have an entry
        // in the file when it is killed.
        ASSERT_TRUE(WaitFor(path + "." + tag + ".started"));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
        copy.Kill();

        // The file is not repaired between the rounds: the next copy appends right behind a torn
        // end.
        const std::string bytes = ReadBytes(path);
        const std::vector<StoredEntry> read = ReadJournal(bytes);
        lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        tornLines += bytes.empty() || bytes.back() == '\n' ? 0 : 1;
        const auto numbers = NumbersByCopy(read);
        ASSERT_TRUE(numbers.count(tag) == 1) << "the killed copy's first entries are there";
        // Looks at the earlier copies again as well, because a later append or compaction could
        // have damaged their entries.
        for (const auto& [copyTag, its] : numbers) {
            ExpectUnbroken(copyTag, its);
        }
        std::size_t dice = 0;
        for (const StoredEntry& stored : read) {
            dice += stored.entry.dice.size();
        }
        // Within the bounds but for what one copy appends between two checks.
        EXPECT_LE(read.size(), RollHistory::kMaxEntries + HistoryFile::kCheckEvery);
        // The dice may exceed their bound by a tenth, plus one long entry of 3,000.
        EXPECT_LE(dice, RollHistory::kMaxDice + RollHistory::kMaxDice / 10 + 3000);
    }
    std::printf("%d kills, %d left a torn last line; %zu lines in the file at the end\n", kKills,
                tornLines, lines);
}

TEST(HistoryFile, TwoCopiesAppendingAtOnceKeepEachOthersEntries) {
    TempDir dir;
    const std::string path = dir.File(kHistoryFileName);
    // Earlier evenings nearly fill the file, so the copies compact while the other appends.
    {
        std::string earlier;
        // The 9,000 old entries and 6,000 new ones make 15,000, well above the bound of 10,000.
        for (int n = 1; n <= 9000; ++n) {
            earlier += JournalLine(Entry(RollKind::Probe, "alt " + std::to_string(n), {4}), "x");
        }
        WriteBytes(path, earlier);
    }
    constexpr long kEach = 3000;
    {
        // Both copies are started before either is waited for, so their writes overlap.
        ChildProcess a(HelperProgram("history_writer"), {path, "a", std::to_string(kEach), "0"});
        ChildProcess b(HelperProgram("history_writer"), {path, "b", std::to_string(kEach), "0"});
        ASSERT_TRUE(a.started() && b.started());
        // The helper returns 0 only if it added its entries without being told of a failure.
        ASSERT_TRUE(a.Wait() == 0 && b.Wait() == 0);
    }
    const auto numbers = NumbersByCopy(ReadJournal(ReadBytes(path)));
    for (const char* copy : {"a", "b"}) {
        ASSERT_EQ(numbers.count(copy), 1u) << copy;
        const std::vector<long>& its = numbers.at(copy);
        ExpectUnbroken(copy, its);
        // Together the copies add 6,000 entries, fewer than the bound, so compaction has no reason
        // to take even their first.
        EXPECT_EQ(its.front(), 1) << copy;
        EXPECT_EQ(its.back(), kEach) << copy;
    }
    // The two copies' newest 10,000, give or take what each appends between its checks.
    std::size_t total = 0;
    for (const auto& [copy, its] : numbers) {
        total += its.size();
    }
    EXPECT_GE(total, RollHistory::kMaxEntries);
    EXPECT_LE(total, RollHistory::kMaxEntries + 2 * HistoryFile::kCheckEvery);
    // Of the earlier evening only the oldest went.
    if (numbers.count("alt") == 1) {
        // About 4,000 old entries should be left, and they must be the newest, up to 9000.
        ExpectUnbroken("alt", numbers.at("alt"));
        EXPECT_EQ(numbers.at("alt").back(), 9000);
    }
}

}  // namespace
