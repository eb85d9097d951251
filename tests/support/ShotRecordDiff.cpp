#include "ShotRecordDiff.h"

#include "FrameDigest.h"

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

bool IsRecordName(const std::string& name)
{
	const std::string head = "frame_", tail = ".txt";
	if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
		name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
		return false;
	for (size_t i = head.size(); i < name.size() - tail.size(); ++i)
		if (name[i] < '0' || name[i] > '9')
			return false;
	return true;
}

// The record files of a folder by name, sorted (the frame numbers have a fixed width); none when
// the folder is missing.
std::vector<std::string> RecordNames(const std::string& dir)
{
	std::vector<std::string> names;
	std::error_code ec;
	for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
		if (it->is_regular_file(ec) && IsRecordName(it->path().filename().string()))
			names.push_back(it->path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

std::string ReadText(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

// One line of a record: the words before the first key=value token name the item, the tokens
// from there on are its fields.
struct SItem
{
	std::string label;
	std::vector<std::pair<std::string, std::string>> fields;
	std::string line;
};

SItem ParseItem(const std::string& line)
{
	SItem item;
	item.line = line;
	std::istringstream words(line);
	bool inFields = false;
	for (std::string word; words >> word;)
	{
		const size_t eq = word.find('=');
		inFields = inFields || eq != std::string::npos;
		if (!inFields)
			item.label += (item.label.empty() ? "" : " ") + word;
		else if (eq == std::string::npos)
			item.fields.emplace_back(word, "");
		else
			item.fields.emplace_back(word.substr(0, eq), word.substr(eq + 1));
	}
	return item;
}

std::string FieldsText(const SItem& item)
{
	std::string text;
	for (const auto& f : item.fields)
		text += (text.empty() ? "" : " ") + f.first + "=" + f.second;
	return text;
}

const std::string* FieldOf(const SItem& item, const std::string& key)
{
	for (const auto& f : item.fields)
		if (f.first == key)
			return &f.second;
	return nullptr;
}

// What differs between two lines of one item.
std::string ItemDifference(const SItem& run, const SItem& pin)
{
	for (const auto& f : run.fields)
	{
		const std::string* pinned = FieldOf(pin, f.first);
		if (!pinned)
			return run.label + ": " + f.first + " " + f.second + " (not pinned)";
		if (*pinned != f.second)
			return run.label + ": " + f.first + " " + f.second + " (pinned " + *pinned + ")";
	}
	for (const auto& f : pin.fields)
		if (!FieldOf(run, f.first))
			return run.label + ": " + f.first + " missing (pinned " + f.second + ")";
	return run.label + ": the line reads '" + run.line + "' (pinned '" + pin.line + "')";
}

std::string Added(const SItem& item)
{
	return item.label + " added: " + FieldsText(item);
}

std::string Missing(const SItem& item)
{
	return item.label + " missing (pinned: " + FieldsText(item) + ")";
}

// The first difference between a frame's record and its pin, "" when they agree.
std::string FrameDifference(const std::string& runText, const std::string& pinText)
{
	if (runText == pinText)
		return "";
	std::vector<SItem> run, pin;
	for (const std::string& line : Lines(runText))
		run.push_back(ParseItem(line));
	for (const std::string& line : Lines(pinText))
		pin.push_back(ParseItem(line));
	auto labelFrom = [](const std::vector<SItem>& items, size_t from, const std::string& label) {
		for (size_t k = from; k < items.size(); ++k)
			if (items[k].label == label)
				return true;
		return false;
	};
	for (size_t i = 0; i < run.size() || i < pin.size(); ++i)
	{
		if (i >= pin.size())
			return Added(run[i]);
		if (i >= run.size())
			return Missing(pin[i]);
		if (run[i].label == pin[i].label)
		{
			if (run[i].line != pin[i].line)
				return ItemDifference(run[i], pin[i]);
			continue;
		}
		// A line put in before the pinned one, or a pinned one left out; else one item in place of
		// another.
		if (labelFrom(run, i + 1, pin[i].label))
			return Added(run[i]);
		if (labelFrom(pin, i + 1, run[i].label))
			return Missing(pin[i]);
		return run[i].label + " in place of " + pin[i].label + ": " + FieldsText(run[i]) + " (pinned " +
			FieldsText(pin[i]) + ")";
	}
	return "the line ends differ"; // the same lines, but not the same bytes (a last line break)
}

std::string FrameOf(const std::string& name)
{
	return name.substr(6, name.size() - 10); // frame_NNNNNN.txt
}

const char* const kDigests = "digests.txt";

std::vector<FrameDigest> DigestsIn(const fs::path& path, std::string& error)
{
	std::vector<FrameDigest> frames;
	if (!ParseFrameDigests(ReadText(path), frames, error))
		error = path.string() + ": " + error;
	return frames;
}

// The first frame whose digest differs, "" when the digests agree; digestDir is where the run
// wrote the records of that frame and of the one before it, keepDir where they are kept.
std::string DigestDifference(const std::vector<FrameDigest>& run, const std::vector<FrameDigest>& pins,
	const std::string& digestDir, const std::string& keepDir)
{
	// A wait for a server's line writes its one left-out line ("002910+ ~") only when it held a
	// frame: where the answer came before the wait began, there is none. Such a line on one side
	// alone is no difference.
	auto serverWait = [](const FrameDigest& f) { return f.LeftOut() && !f.name.empty() && f.name.back() == '+'; };
	size_t i = 0, j = 0;
	for (;;)
	{
		if (i < run.size() && serverWait(run[i]) && !(j < pins.size() && pins[j].name == run[i].name))
			++i;
		else if (j < pins.size() && serverWait(pins[j]) && !(i < run.size() && run[i].name == pins[j].name))
			++j;
		else if (i < run.size() && j < pins.size() && run[i].Agrees(pins[j]))
			++i, ++j;
		else
			break;
	}
	if (i == run.size() && j == pins.size())
		return "";
	if (i == run.size())
		return "the run ended after frame " + (i ? run[i - 1].name : std::string("(none)")) + ", the pinned digests go on to frame " +
			pins.back().name;
	std::string what;
	if (j == pins.size())
		what = "frame " + run[i].name + ": the run played it, the pinned digests end before it";
	else if (run[i].name != pins[j].name)
		what = "frame " + run[i].name + ": the run played it where the pinned digests have frame " + pins[j].name;
	else
		what = "frame " + run[i].name + ": the digest differs from its pin in " + run[i].Differences(pins[j]);
	// The run's folder goes with the test: the records are kept beside the test's output, in the
	// working folder's differing-frames/<sample>/.
	std::string records;
	for (size_t k = i ? i - 1 : 0; !keepDir.empty() && k <= i; ++k)
	{
		const std::string name = "digest_" + run[k].name + ".txt";
		std::error_code ec;
		if (!fs::exists(fs::path(digestDir) / name, ec))
			continue;
		fs::create_directories(keepDir, ec);
		fs::copy_file(fs::path(digestDir) / name, fs::path(keepDir) / name, fs::copy_options::overwrite_existing, ec);
		records += (records.empty() ? "" : ", ") + (ec ? fs::path(digestDir) / name : fs::path(keepDir) / name).string();
	}
	return what + (records.empty() ? "" : " (the run's records of it and of the frame before: " + records + ")");
}

// What a re-record changes in a sample's pins, in words: each frame record that changes with its
// first difference, the records added and removed, and the first digest that changes.
std::vector<std::string> PinChanges(const std::string& shotsDir, const std::string& pinsDir,
	const std::vector<std::string>& runs)
{
	std::vector<std::string> changes;
	const std::vector<std::string> pins = RecordNames(pinsDir);
	for (const std::string& name : runs)
	{
		const bool pinned = std::binary_search(pins.begin(), pins.end(), name);
		if (!pinned)
			changes.push_back("frame " + FrameOf(name) + " pinned anew");
		else if (const std::string what =
					 FrameDifference(ReadText(fs::path(shotsDir) / name), ReadText(fs::path(pinsDir) / name));
				 !what.empty())
			changes.push_back("frame " + FrameOf(name) + ": " + what);
	}
	for (const std::string& name : pins)
		if (!std::binary_search(runs.begin(), runs.end(), name))
			changes.push_back("frame " + FrameOf(name) + " no longer pinned");
	const fs::path runDigests = fs::path(shotsDir) / kDigests, pinDigests = fs::path(pinsDir) / kDigests;
	std::error_code ec;
	if (fs::exists(runDigests, ec) && !fs::exists(pinDigests, ec))
		changes.push_back("the frame digests pinned anew");
	else if (fs::exists(runDigests, ec))
	{
		std::string error;
		const std::vector<FrameDigest> run = DigestsIn(runDigests, error), pinned = DigestsIn(pinDigests, error);
		// Every frame whose line changes, a frame left out anew or no longer too.
		size_t differ = 0;
		for (size_t i = 0; i < run.size() || i < pinned.size(); ++i)
			differ += i >= run.size() || i >= pinned.size() || run[i].name != pinned[i].name ||
					run[i].actors != pinned[i].actors || run[i].draws != pinned[i].draws ||
					run[i].sounds != pinned[i].sounds
				? 1
				: 0;
		const std::string first = DigestDifference(run, pinned, "", "");
		if (differ)
			changes.push_back("the frame digests: " + (first.empty() ? "frames left out otherwise" : first) + "; " +
				std::to_string(differ) + " of " + std::to_string(run.size()) + " frames changed");
	}
	return changes;
}

std::string Rerecord(const std::string& sample, const std::string& shotsDir, const std::string& pinsDir)
{
	const std::vector<std::string> runs = RecordNames(shotsDir);
	if (runs.empty())
		return sample + ": the run wrote no shot record in " + shotsDir + ": nothing to re-record";
	// Said in the test's output: what the pins were, against what they are now.
	const std::vector<std::string> changes = PinChanges(shotsDir, pinsDir, runs);
	if (changes.empty())
		std::cout << "re-recorded " << sample << ": no pin changed" << std::endl;
	for (const std::string& change : changes)
		std::cout << "re-recorded " << sample << ": " << change << std::endl;

	std::error_code ec;
	fs::create_directories(pinsDir, ec);
	std::vector<std::string> files = runs;
	if (fs::exists(fs::path(shotsDir) / kDigests, ec))
		files.push_back(kDigests);
	for (const std::string& name : files)
	{
		fs::copy_file(fs::path(shotsDir) / name, fs::path(pinsDir) / name, fs::copy_options::overwrite_existing, ec);
		if (ec)
			return sample + ": " + name + " cannot be pinned in " + pinsDir + ": " + ec.message();
	}
	for (const std::string& name : RecordNames(pinsDir))
		if (!std::binary_search(runs.begin(), runs.end(), name))
			fs::remove(fs::path(pinsDir) / name, ec);
	return "";
}

} // namespace

std::string CompareShotRecordsWith(const std::string& sample, const std::string& shotsDir, const std::string& pinsDir)
{
	const char* rerecord = std::getenv("MW_RERECORD");
	if (rerecord && std::string(rerecord) == "1")
		return Rerecord(sample, shotsDir, pinsDir);

	const std::vector<std::string> runs = RecordNames(shotsDir), pins = RecordNames(pinsDir);
	if (runs.empty() && pins.empty())
		return sample + ": no shot record: the run wrote none in " + shotsDir + " and none is pinned in " + pinsDir;
	if (pins.empty())
		return sample + ": nothing is pinned in " + pinsDir + " (MW_RERECORD=1 records the run's " +
			std::to_string(runs.size()) + " frames)";
	// Every frame by its digest first: the first that differs is where a break shows.
	std::string digests;
	const fs::path runDigests = fs::path(shotsDir) / kDigests, pinDigests = fs::path(pinsDir) / kDigests;
	std::error_code ec;
	const bool ranDigests = fs::exists(runDigests, ec), pinnedDigests = fs::exists(pinDigests, ec);
	if (!ranDigests && !pinnedDigests)
		; // a run and pins of screenshots alone
	else if (!pinnedDigests)
		digests = "no frame digests are pinned in " + pinsDir + " (MW_RERECORD=1 records the run's)";
	else if (!ranDigests)
		digests = "the run wrote no frame digests (" + runDigests.string() + ")";
	else
	{
		std::string error;
		const std::vector<FrameDigest> run = DigestsIn(runDigests, error), pinned = DigestsIn(pinDigests, error);
		digests = error.empty()
			? DigestDifference(run, pinned, shotsDir, (fs::current_path(ec) / "differing-frames" / sample).string())
			: error;
	}
	if (!digests.empty())
		digests = sample + (digests.compare(0, 6, "frame ") == 0 ? " " : ": ") + digests;

	std::set<std::string> all(runs.begin(), runs.end());
	all.insert(pins.begin(), pins.end());

	std::string first;
	int laterFrames = 0;
	for (const std::string& name : all)
	{
		const bool ran = std::binary_search(runs.begin(), runs.end(), name);
		const bool pinned = std::binary_search(pins.begin(), pins.end(), name);
		std::string what;
		if (!ran)
			what = "pinned, but the run wrote no record of it";
		else if (!pinned)
			what = "the run's record has no pin";
		else
			what = FrameDifference(ReadText(fs::path(shotsDir) / name), ReadText(fs::path(pinsDir) / name));
		if (what.empty())
			continue;
		if (first.empty())
			first = sample + " frame " + FrameOf(name) + ": " + what;
		else
			++laterFrames;
	}
	if (!first.empty() && laterFrames > 0)
		first += " (and " + std::to_string(laterFrames) + " later frame" + (laterFrames == 1 ? "" : "s") + " differ" +
			(laterFrames == 1 ? "s" : "") + ")";
	if (digests.empty() || first.empty())
		return digests + first;
	return digests + "\n" + first;
}

std::vector<std::string> WithFrameDigests(std::vector<std::string> args, const std::string& sample, const std::string& shotsDir)
{
	args.insert(args.end(), {"--frame-digests", (fs::path(shotsDir) / kDigests).string(), "--pinned-digests",
								(fs::path(MW_SOURCE_DIR) / "samples/demo/seen" / sample / kDigests).string()});
	return args;
}

std::string CompareShotRecords(const std::string& sample, const std::string& shotsDir)
{
	return CompareShotRecordsWith(sample, shotsDir, std::string(MW_SOURCE_DIR) + "/samples/demo/seen/" + sample);
}
