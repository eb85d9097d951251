// A desktop secret service of our own for the tests: the part of the D-Bus secret service
// interface a client needs to store, find and delete passwords (plain sessions, one unlocked
// collection that is also the default alias, its items), on the session bus the environment
// names. It takes a folder: the items start as "<folder>/items" lists them (one line
// "service|account|secret" an item; none when it is missing), every change of them is written
// there (for the tests to read), "<folder>/ready" appears once the
// service's name is owned, and while "<folder>/refuse" exists new items are refused.
//
// While "<folder>/locked" exists the keyring is locked behind an unlock prompt that nobody
// answers: searches find the items locked, and unlocking, creating or deleting an item hands
// back a prompt that takes its Prompt and Dismiss calls (a line "prompt" or "dismiss" in
// "<folder>/prompts" each) but never sends Completed. While "<folder>/late" holds a number, every
// method call (or only each call of the method named after it) is answered that many milliseconds
// late. Each method call is noted as it arrives, a
// line with its name in "<folder>/calls".
//
//   secret_service_standin FOLDER

#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace
{

// GDBus checks incoming calls against this description before it hands them over, so the format
// strings used to unpack parameters further down have to agree with the argument types given here.
// A method added here also needs its branch in Answer, and a property its case in GetProperty.
const char kIntrospection[] = R"(<node>
 <interface name='org.freedesktop.Secret.Service'>
  <method name='OpenSession'><arg type='s' direction='in'/><arg type='v' direction='in'/>
   <arg type='v' direction='out'/><arg type='o' direction='out'/></method>
  <method name='SearchItems'><arg type='a{ss}' direction='in'/><arg type='ao' direction='out'/>
   <arg type='ao' direction='out'/></method>
  <method name='Unlock'><arg type='ao' direction='in'/><arg type='ao' direction='out'/><arg type='o' direction='out'/></method>
  <method name='Lock'><arg type='ao' direction='in'/><arg type='ao' direction='out'/><arg type='o' direction='out'/></method>
  <method name='GetSecrets'><arg type='ao' direction='in'/><arg type='o' direction='in'/>
   <arg type='a{o(oayays)}' direction='out'/></method>
  <method name='ReadAlias'><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  <property name='Collections' type='ao' access='read'/>
 </interface>
 <interface name='org.freedesktop.Secret.Collection'>
  <method name='SearchItems'><arg type='a{ss}' direction='in'/><arg type='ao' direction='out'/></method>
  <method name='CreateItem'><arg type='a{sv}' direction='in'/><arg type='(oayays)' direction='in'/>
   <arg type='b' direction='in'/><arg type='o' direction='out'/><arg type='o' direction='out'/></method>
  <property name='Items' type='ao' access='read'/>
  <property name='Label' type='s' access='read'/>
  <property name='Locked' type='b' access='read'/>
  <property name='Created' type='t' access='read'/>
  <property name='Modified' type='t' access='read'/>
 </interface>
 <interface name='org.freedesktop.Secret.Item'>
  <method name='Delete'><arg type='o' direction='out'/></method>
  <method name='GetSecret'><arg type='o' direction='in'/><arg type='(oayays)' direction='out'/></method>
  <property name='Locked' type='b' access='read'/>
  <property name='Attributes' type='a{ss}' access='read'/>
  <property name='Label' type='s' access='read'/>
  <property name='Created' type='t' access='read'/>
  <property name='Modified' type='t' access='read'/>
 </interface>
 <interface name='org.freedesktop.Secret.Session'>
  <method name='Close'/>
 </interface>
 <interface name='org.freedesktop.Secret.Prompt'>
  <method name='Prompt'><arg type='s' direction='in'/></method>
  <method name='Dismiss'/>
  <signal name='Completed'><arg type='b'/><arg type='v'/></signal>
 </interface>
</node>)";

const char kRoot[] = "/org/freedesktop/secrets";
// Items live below this path as "<collection>/<number>". The collection is also registered at the
// alias path below, and both paths show the same items.
const char kCollection[] = "/org/freedesktop/secrets/collection/login";
const char kDefaultAlias[] = "/org/freedesktop/secrets/aliases/default";

// One stored password. Only the service, the account and the secret reach the items file; the
// label, the content type and other attributes last as long as the process.
struct Item
{
	std::map<std::string, std::string> attributes;
	std::string label;
	std::string secret;
	std::string contentType;
	// The id the bus connection gave this item's object. Delete needs it to take the object off
	// the bus, so it has to survive when the item is replaced.
	guint registration = 0;
};

std::string g_folder;
GDBusNodeInfo* g_node = nullptr;
GDBusConnection* g_bus = nullptr;
// Being a sorted map of strings, it lists paths in text order: ".../10" comes before ".../2".
// Searches and the items file follow that order.
std::map<std::string, Item> g_items; // by object path
// Counts up and is never set back, so the path of a deleted item is not handed out again to
// another one.
int g_nextItem = 1;
int g_nextSession = 1;
int g_nextPrompt = 1;

// Rewrites the whole list from g_items. An item without a service or account attribute gets an
// empty field there, so each line still has its two bars.
void Dump()
{
	// Written under another name and renamed when closed, so that a test reading "items" meantime
	// finds the former list or the new one, not half of one.
	std::ofstream out(g_folder + "/items.tmp", std::ios::binary);
	for (const auto& entry : g_items)
	{
		const auto service = entry.second.attributes.find("service");
		const auto account = entry.second.attributes.find("account");
		out << (service == entry.second.attributes.end() ? "" : service->second) << '|'
			<< (account == entry.second.attributes.end() ? "" : account->second) << '|' << entry.second.secret << '\n';
	}
	out.close();
	std::rename((g_folder + "/items.tmp").c_str(), (g_folder + "/items").c_str());
}

// Looks for the file anew at each call, so a test can switch refusal on and off while the service
// runs. What the file contains doesn't matter.
bool Refusing()
{
	return std::ifstream(g_folder + "/refuse").good();
}

// Also looked up at each call: creating or removing the file changes the very next answer, with no
// state to reset here.
bool Locked()
{
	return std::ifstream(g_folder + "/locked").good();
}

void NotePrompt(const char* what)
{
	std::ofstream(g_folder + "/prompts", std::ios::app) << what << '\n';
}

// Copies an a{ss} dictionary. The "&s" strings belong to the variant, but the map holds copies, so
// the caller may release the dictionary afterwards.
std::map<std::string, std::string> Attributes(GVariant* dictionary)
{
	std::map<std::string, std::string> out;
	GVariantIter iter;
	const gchar* key = nullptr;
	const gchar* value = nullptr;
	g_variant_iter_init(&iter, dictionary);
	while (g_variant_iter_next(&iter, "{&s&s}", &key, &value))
		out[key] = value;
	return out;
}

// The wanted attributes need only be a subset of the item's: {service: mail} finds an item with
// {service: mail, account: ann}. An empty query matches every item, which the Items property
// relies on.
bool Matches(const Item& item, const std::map<std::string, std::string>& wanted)
{
	for (const auto& w : wanted)
	{
		const auto found = item.attributes.find(w.first);
		if (found == item.attributes.end() || found->second != w.second)
			return false;
	}
	return true;
}

// The result is a floating variant, which the g_variant_new call or the property answer it goes
// into takes over.
GVariant* Paths(const std::map<std::string, std::string>& wanted)
{
	GVariantBuilder paths;
	g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
	for (const auto& entry : g_items)
		if (Matches(entry.second, wanted))
			g_variant_builder_add(&paths, "o", entry.first.c_str());
	return g_variant_builder_end(&paths);
}

// Builds the (oayays) struct: session path, parameters, value, content type. The session is the
// caller's path given back unchecked.
GVariant* Secret(const std::string& session, const Item& item)
{
	// The parameters stay empty because a plain session encrypts nothing; the value carries the
	// secret's bytes as they are, with their length, so zero bytes in it survive.
	GVariant* parameters = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
	GVariant* value = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, item.secret.data(), item.secret.size(), 1);
	return g_variant_new("(o@ay@ays)", session.c_str(), parameters, value, item.contentType.c_str());
}

// Declared ahead because the table below needs both functions, while Answer, which CallMethod
// uses, in turn needs Register and so the table.
void CallMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* method,
	GVariant* parameters, GDBusMethodInvocation* invocation, gpointer);
GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* name,
	GError**, gpointer);

// No setter is given, since the properties described above are all read-only.
const GDBusInterfaceVTable kVTable = {CallMethod, GetProperty, nullptr, {nullptr}};

// Puts one interface at a path and returns the registration id, 0 when that fails. Every object
// shares one table, so the handlers tell objects apart by path and interface. g_node and g_bus
// must be set before the first call.
guint Register(const char* path, const char* interface)
{
	return g_dbus_connection_register_object(g_bus, path, g_dbus_node_info_lookup_interface(g_node, interface), &kVTable,
		nullptr, nullptr, nullptr);
}

// A new unlock prompt, one that is never completed.
std::string NewPrompt()
{
	// The prompt gets an object of its own so that the client's Prompt and Dismiss calls find
	// something to answer them.
	const std::string path = std::string(kRoot) + "/prompt/" + std::to_string(g_nextPrompt++);
	Register(path.c_str(), "org.freedesktop.Secret.Prompt");
	return path;
}

// Splits each line at its first two bars only, so a secret may hold bars itself: "mail|ann|a|b"
// gives service "mail", account "ann" and secret "a|b". Lines with fewer than two bars are skipped
// and use up no number.
void Load()
{
	std::ifstream in(g_folder + "/items");
	std::string line;
	while (std::getline(in, line))
	{
		const size_t account = line.find('|');
		// A missing first bar is passed on as npos, so the one check below covers both bars.
		const size_t secret = account == std::string::npos ? account : line.find('|', account + 1);
		if (secret == std::string::npos)
			continue;
		Item item;
		item.attributes = {{"service", line.substr(0, account)}, {"account", line.substr(account + 1, secret - account - 1)}};
		item.secret = line.substr(secret + 1);
		item.contentType = "text/plain";
		const std::string path = std::string(kCollection) + "/" + std::to_string(g_nextItem++);
		item.registration = Register(path.c_str(), "org.freedesktop.Secret.Item");
		g_items[path] = item;
	}
}

// Refusal is tested before the lock: with both files there, the client gets an error and no
// prompt.
void CreateItem(GVariant* parameters, GDBusMethodInvocation* invocation)
{
	if (Refusing())
	{
		g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
			"this keyring takes nothing now");
		return;
	}
	// In these replies the path "/" stands for "none": here no item yet but a prompt, at the end
	// of the function an item and no prompt.
	if (Locked())
	{
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", "/", NewPrompt().c_str()));
		return;
	}
	GVariant* properties = nullptr;
	GVariant* secret = nullptr;
	gboolean replace = FALSE;
	// The "@" formats hand out references of our own, which are released further down once
	// everything has been copied out.
	g_variant_get(parameters, "(@a{sv}@(oayays)b)", &properties, &secret, &replace);
	Item item;
	GVariant* attributes = g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
	if (attributes)
	{
		item.attributes = Attributes(attributes);
		g_variant_unref(attributes);
	}
	GVariant* label = g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Label", G_VARIANT_TYPE_STRING);
	if (label)
	{
		item.label = g_variant_get_string(label, nullptr);
		g_variant_unref(label);
	}
	const gchar* session = nullptr;
	GVariant* value = nullptr;
	const gchar* contentType = nullptr;
	// The session and content type point into the secret variant, so the content type must be
	// copied before that variant is released. The value is a reference of its own.
	g_variant_get(secret, "(&o@ay@ay&s)", &session, nullptr, &value, &contentType);
	gsize size = 0;
	const void* bytes = g_variant_get_fixed_array(value, &size, 1);
	item.secret.assign(static_cast<const char*>(bytes), size);
	item.contentType = contentType;
	g_variant_unref(value);
	g_variant_unref(secret);
	g_variant_unref(properties);

	std::string path;
	// Replacing asks for the very same set of attributes, unlike the subset test of a search:
	// {service, account} does not replace an item that also has a third attribute. Should several
	// be equal, the last in path order is taken.
	for (auto& entry : g_items)
		if (replace && entry.second.attributes == item.attributes)
			path = entry.first;
	// A new item gets the next number and an object on the bus. A replaced one keeps its path and
	// registration, so paths the client already holds stay valid.
	if (path.empty())
	{
		path = std::string(kCollection) + "/" + std::to_string(g_nextItem++);
		item.registration = Register(path.c_str(), "org.freedesktop.Secret.Item");
	}
	else
		item.registration = g_items[path].registration;
	g_items[path] = item;
	// Written before the reply goes out, so a test whose client has its answer already finds the
	// change in the file.
	Dump();
	g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", path.c_str(), "/"));
}

// The answer to a method call.
void Answer(const gchar* path, const gchar* interface, const gchar* method, GVariant* parameters,
	GDBusMethodInvocation* invocation)
{
	const std::string m = method;
	const std::string i = interface;
	if (i == "org.freedesktop.Secret.Service" && m == "OpenSession")
	{
		const gchar* algorithm = nullptr;
		g_variant_get(parameters, "(&sv)", &algorithm, nullptr);
		if (std::string(algorithm) != "plain")
		{
			g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
				"only plain sessions here");
			return;
		}
		// The number serves only to make the path unique; no list of sessions is kept.
		const std::string session = std::string(kRoot) + "/session/" + std::to_string(g_nextSession++);
		Register(session.c_str(), "org.freedesktop.Secret.Session");
		g_dbus_method_invocation_return_value(invocation,
			g_variant_new("(vo)", g_variant_new_string(""), session.c_str()));
	}
	else if (m == "SearchItems")
	{
		GVariant* wanted = nullptr;
		g_variant_get(parameters, "(@a{ss})", &wanted);
		GVariant* found = Paths(Attributes(wanted));
		g_variant_unref(wanted);
		if (i == "org.freedesktop.Secret.Service")
		{
			// The items found, unlocked and locked.
			GVariant* none = g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0);
			// A search still finds locked items; the same list just moves to the second place of
			// the reply. With two matches the counts are 2 and 0 unlocked, 0 and 2 locked.
			g_dbus_method_invocation_return_value(invocation,
				Locked() ? g_variant_new("(@ao@ao)", none, found) : g_variant_new("(@ao@ao)", found, none));
		}
		else
			g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao)", found));
	}
	else if (m == "Unlock" && Locked())
		g_dbus_method_invocation_return_value(invocation,
			g_variant_new("(@aoo)", g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0), NewPrompt().c_str()));
	else if (m == "Unlock" || m == "Lock")
	{
		// The objects asked for are returned as done, with no prompt. Lock changes nothing: only
		// the "locked" file decides whether the keyring is locked.
		GVariant* objects = nullptr;
		g_variant_get(parameters, "(@ao)", &objects);
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", objects, "/"));
	}
	else if (i == "org.freedesktop.Secret.Prompt")
	{
		// Shown, or dismissed: either way it never completes.
		NotePrompt(m == "Prompt" ? "prompt" : "dismiss");
		g_dbus_method_invocation_return_value(invocation, nullptr);
	}
	else if (m == "GetSecrets")
	{
		GVariantIter* items = nullptr;
		const gchar* session = nullptr;
		g_variant_get(parameters, "(ao&o)", &items, &session);
		GVariantBuilder secrets;
		g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
		const gchar* item = nullptr;
		while (g_variant_iter_next(items, "&o", &item))
		{
			// A path without an item is left out of the dictionary rather than failing the whole
			// call, so the reply can hold fewer entries than were asked for.
			const auto found = g_items.find(item);
			if (found != g_items.end())
				g_variant_builder_add(&secrets, "{o@(oayays)}", item, Secret(session, found->second));
		}
		g_variant_iter_free(items);
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&secrets)));
	}
	else if (m == "ReadAlias")
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kCollection));
	else if (m == "CreateItem")
		CreateItem(parameters, invocation);
	else if (i == "org.freedesktop.Secret.Item" && m == "GetSecret")
	{
		const gchar* session = nullptr;
		g_variant_get(parameters, "(&o)", &session);
		const auto found = g_items.find(path);
		if (found == g_items.end())
			g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.NoSuchObject", path);
		else
			g_dbus_method_invocation_return_value(invocation, g_variant_new("(@(oayays))", Secret(session, found->second)));
	}
	else if (i == "org.freedesktop.Secret.Item" && m == "Delete" && Locked())
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", NewPrompt().c_str()));
	else if (i == "org.freedesktop.Secret.Item" && m == "Delete")
	{
		const auto found = g_items.find(path);
		if (found != g_items.end())
		{
			// Done before the erase, which destroys the item holding the registration id and makes
			// the iterator invalid.
			g_dbus_connection_unregister_object(g_bus, found->second.registration);
			g_items.erase(found);
			Dump();
		}
		g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/"));
	}
	else if (m == "Close")
		g_dbus_method_invocation_return_value(invocation, nullptr);
	else
		g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
}

// How late the service answers a call of method, in milliseconds ("<folder>/late": the
// milliseconds, then the one method they are for when one is named; 0 without it).
unsigned Lateness(const std::string& method)
{
	// Stays 0 when the file is missing or does not start with a number. "1500 CreateItem" delays
	// CreateItem by 1500 and other methods by 0; "1500" alone delays them all.
	unsigned ms = 0;
	std::string only;
	std::ifstream(g_folder + "/late") >> ms >> only;
	return only.empty() || only == method ? ms : 0;
}

// A method call answered later.
struct LateCall
{
	GDBusMethodInvocation* invocation;
	// A reference of its own, because the parameters passed to the handler are only lent for the
	// length of that call.
	GVariant* parameters;
};

// Runs once from the main loop. The "locked" and "refuse" files are looked up now, not when the
// call arrived, so a test may change them during the delay.
gboolean AnswerLate(gpointer data)
{
	LateCall* call = static_cast<LateCall*>(data);
	// Path, interface and method are read from the invocation, which is still alive until
	// answered, instead of keeping the handler's pointers past its return.
	Answer(g_dbus_method_invocation_get_object_path(call->invocation),
		g_dbus_method_invocation_get_interface_name(call->invocation),
		g_dbus_method_invocation_get_method_name(call->invocation), call->parameters, call->invocation);
	g_variant_unref(call->parameters);
	delete call;
	return G_SOURCE_REMOVE;
}

void CallMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* method,
	GVariant* parameters, GDBusMethodInvocation* invocation, gpointer)
{
	// Noted before any delay, so a test can see that a call has arrived while its answer is still
	// pending. The stream closes at the end of the statement, which puts the line in the file at
	// once.
	std::ofstream(g_folder + "/calls", std::ios::app) << method << '\n';
	// The invocation is the handler's until it is answered, late or not.
	if (const unsigned late = Lateness(method))
		g_timeout_add(late, &AnswerLate, new LateCall{invocation, g_variant_ref(parameters)});
	else
		Answer(path, interface, method, parameters, invocation);
}

// Tells properties apart mostly by name, as the collection and its items share several. Locked
// gives the same answer for both, and the two times are a fixed 0.
GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* name,
	GError**, gpointer)
{
	const std::string n = name;
	const std::string i = interface;
	if (n == "Collections")
	{
		const gchar* one[] = {kCollection};
		return g_variant_new_objv(one, 1);
	}
	if (n == "Items")
		return Paths({});
	if (n == "Locked")
		return g_variant_new_boolean(Locked());
	if (n == "Created" || n == "Modified")
		return g_variant_new_uint64(0);
	// Finds nothing for the collection's own paths, hence the checks against end() below. Items
	// read by Load have an empty label.
	const auto found = g_items.find(path);
	if (n == "Label")
		return g_variant_new_string(i == "org.freedesktop.Secret.Collection" ? "Login"
				: found != g_items.end()                                   ? found->second.label.c_str()
																			: "");
	if (n == "Attributes")
	{
		GVariantBuilder attributes;
		g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
		if (found != g_items.end())
			for (const auto& a : found->second.attributes)
				g_variant_builder_add(&attributes, "{ss}", a.first.c_str(), a.second.c_str());
		return g_variant_builder_end(&attributes);
	}
	return nullptr;
}

// By now main has registered the objects and loaded the items, so a test that waits for this file
// can call straight away.
void NameAcquired(GDBusConnection*, const gchar*, gpointer)
{
	std::ofstream(g_folder + "/ready") << "ready\n";
}

// Also called when the name cannot be had at all, for instance because another secret service owns
// it on this bus. The process then ends, and "ready" is not written in that case.
void NameLost(GDBusConnection*, const gchar*, gpointer loop)
{
	g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
		return 2;
	}
	g_folder = argv[1];
	GError* error = nullptr;
	g_node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
	// The bus is tried only after the description parsed, so error holds the first failure and one
	// check handles both.
	g_bus = g_node ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error) : nullptr;
	if (!g_bus)
	{
		std::fprintf(stderr, "secret_service_standin: %s\n", error ? error->message : "no bus");
		return 1;
	}
	Register(kRoot, "org.freedesktop.Secret.Service");
	Register(kCollection, "org.freedesktop.Secret.Collection");
	Register(kDefaultAlias, "org.freedesktop.Secret.Collection");
	// Needs the bus, as each item is registered while it is read. It must come before Dump, which
	// would otherwise replace the test's list with an empty one.
	Load();
	// Makes the file exist from the start, even with no items, and drops the lines Load skipped.
	Dump();
	GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
	// Asked for last, so that clients find the objects in place once the name appears. The loop is
	// passed along for NameLost to stop.
	g_bus_own_name_on_connection(g_bus, "org.freedesktop.secrets", G_BUS_NAME_OWNER_FLAGS_NONE, NameAcquired, NameLost,
		loop, nullptr);
	g_main_loop_run(loop);
	return 0;
}
