#include "ShotRecordDiff.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// One line of a record: its label (the words before the first key=value) and its fields in order.
struct SItem
{
	std::string label;
	std::vector<std::pair<std::string, std::string>> fields;
	std::string text;
};

SItem Parse(const std::string& line)
{
	SItem item;
	item.text = line;
	std::istringstream words(line);
	for (std::string word; words >> word;)
	{
		const size_t eq = word.find('=');
		if (eq == std::string::npos || eq == 0)
		{
			if (item.fields.empty())
				item.label += (item.label.empty() ? "" : " ") + word;
			else
				item.fields.back().second += " " + word;
		}
		else
			item.fields.emplace_back(word.substr(0, eq), word.substr(eq + 1));
	}
	return item;
}

std::vector<SItem> Read(const fs::path& file)
{
	std::vector<SItem> items;
	std::ifstream in(file, std::ios::binary);
	for (std::string line; std::getline(in, line);)
		if (!line.empty())
			items.push_back(Parse(line));
	return items;
}

// The record files of a folder, by name.
std::set<std::string> Records(const fs::path& dir)
{
	std::set<std::string> names;
	std::error_code ec;
	if (!fs::is_directory(dir, ec))
		return names;
	for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
	{
		const std::string name = entry.path().filename().string();
		if (name.rfind("frame_", 0) == 0 && entry.path().extension() == ".txt")
			names.insert(name);
	}
	return names;
}

std::string FieldsText(const SItem& item)
{
	std::string out;
	for (const auto& f : item.fields)
		out += (out.empty() ? "" : " ") + f.first + "=" + f.second;
	return out;
}

// What differs between an item and its pin of the same label: "x 12 (pinned 10), hp 2 (pinned 3)".
std::string FieldDifference(const SItem& run, const SItem& pin)
{
	std::string out;
	std::map<std::string, std::string> pinned(pin.fields.begin(), pin.fields.end());
	std::set<std::string> seen;
	for (const auto& f : run.fields)
	{
		seen.insert(f.first);
		const auto found = pinned.find(f.first);
		if (found == pinned.end())
			out += (out.empty() ? "" : ", ") + f.first + " " + f.second + " (not pinned)";
		else if (found->second != f.second)
			out += (out.empty() ? "" : ", ") + f.first + " " + f.second + " (pinned " + found->second + ")";
	}
	for (const auto& f : pin.fields)
		if (!seen.count(f.first))
			out += (out.empty() ? "" : ", ") + f.first + " none (pinned " + f.second + ")";
	return out;
}

// The first difference between a run's record and its pin, "" when they agree.
std::string RecordDifference(const std::vector<SItem>& run, const std::vector<SItem>& pin)
{
	std::map<std::string, const SItem*> runLabels, pinLabels;
	for (const SItem& item : run)
		runLabels.emplace(item.label, &item);
	for (const SItem& item : pin)
		pinLabels.emplace(item.label, &item);
	const size_t lines = std::max(run.size(), pin.size());
	for (size_t k = 0; k < lines; ++k)
	{
		const SItem* r = k < run.size() ? &run[k] : nullptr;
		const SItem* p = k < pin.size() ? &pin[k] : nullptr;
		if (r && p && r->text == p->text)
			continue;
		if (r && p && r->label == p->label)
			return r->label + ": " + FieldDifference(*r, *p);
		if (r && !pinLabels.count(r->label))
			return r->label + " added: " + FieldsText(*r);
		if (p && !runLabels.count(p->label))
			return p->label + " gone (pinned " + FieldsText(*p) + ")";
		return "line " + std::to_string(k + 1) + ": " + (r ? r->text : "none") + " (pinned " + (p ? p->text : "none") + ")";
	}
	return "";
}

std::string FrameOf(const std::string& name)
{
	// frame_NNNNNN.txt
	return name.substr(6, name.size() - 10);
}

bool Rerecording()
{
	const char* value = std::getenv("MW_RERECORD");
	return value && std::string(value) == "1";
}

std::string Rerecord(const fs::path& shots, const fs::path& pins)
{
	std::error_code ec;
	fs::create_directories(pins, ec);
	const std::set<std::string> written = Records(shots);
	for (const std::string& name : Records(pins))
		if (!written.count(name))
			fs::remove(pins / name, ec);
	for (const std::string& name : written)
	{
		fs::copy_file(shots / name, pins / name, fs::copy_options::overwrite_existing, ec);
		if (ec)
			return "cannot write the pin " + (pins / name).string() + ": " + ec.message();
	}
	return "";
}

} // namespace

std::string CompareShotRecords(const std::string& sample, const std::string& shotsDir)
{
	return CompareShotRecordsWith(sample, shotsDir, std::string(MW_SOURCE_DIR) + "/samples/demo/seen/" + sample);
}

std::string CompareShotRecordsWith(const std::string& sample, const std::string& shotsDir, const std::string& pinsDir)
{
	if (Rerecording())
		return Rerecord(shotsDir, pinsDir);
	const std::set<std::string> runs = Records(shotsDir);
	const std::set<std::string> pins = Records(pinsDir);
	if (runs.empty() && pins.empty())
		return sample + ": no shot records, neither written nor pinned in " + pinsDir;
	std::set<std::string> names = runs;
	names.insert(pins.begin(), pins.end());
	std::string first;
	int differing = 0;
	for (const std::string& name : names)
	{
		std::string difference;
		if (!pins.count(name))
			difference = "written by the run, not pinned";
		else if (!runs.count(name))
			difference = "pinned, not written by the run";
		else
			difference = RecordDifference(Read(fs::path(shotsDir) / name), Read(fs::path(pinsDir) / name));
		if (difference.empty())
			continue;
		if (first.empty())
			first = sample + " frame " + FrameOf(name) + ": " + difference;
		++differing;
	}
	if (differing > 1)
		first += " (" + std::to_string(differing - 1) + " later frames differ too)";
	return first;
}
