#include "address_generator.h"

namespace vm::bench {
namespace {

const std::vector<std::string> kLastNames = {
    "Smith",    "Johnson",   "Williams", "Brown",     "Jones",    "Garcia",     "Miller",
    "Davis",    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Gonzalez",   "Wilson",
    "Anderson", "Thomas",    "Taylor",   "Moore",     "Jackson",  "Martin",     "Lee",
    "Perez",    "Thompson",  "White",    "Harris",    "Sanchez",  "Clark",      "Ramirez",
    "Lewis",    "Robinson",  "Walker",   "Young",     "Allen",    "King",       "Wright",
    "Scott",    "Torres",    "Nguyen",   "Hill",      "Flores",   "Green",      "Adams",
    "Nelson",   "Baker",     "Hall",     "Rivera",    "Campbell", "Mitchell",   "Carter",
    "Roberts",  "Johnston",  "Jordan",   "Joyner",    "O'Brien",  "McAllister", "Müller",
    "Peña",     "Duvall",    "Jobs",     "Joplin",    "Kowalski", "Schröder",   "Fitzgerald",
    "Ortiz"};
const std::vector<std::string> kFirstNames = {
    "James",   "Mary",      "Robert",  "Patricia", "John",        "Jennifer", "Michael", "Linda",
    "David",   "Elizabeth", "William", "Barbara",  "Richard",     "Susan",    "Joseph",  "Jessica",
    "Thomas",  "Sarah",     "Charles", "Karen",    "Christopher", "Lisa",     "Daniel",  "Nancy",
    "Matthew", "Betty",     "Anthony", "Margaret", "Mark",        "Sandra",   "Donald",  "Ashley",
    "José",    "Zoë",       "Renée",   "André",    "Chloé",       "Noël",     "Kevin",   "Emily"};
const std::vector<std::string> kPrefixes = {"", "", "", "Mr.", "Mrs.", "Ms.", "Dr.", "Prof."};
const std::vector<std::string> kTitles = {"",
                                          "",
                                          "",
                                          "President",
                                          "Manager",
                                          "Director",
                                          "Sales Representative",
                                          "Office Manager",
                                          "Owner",
                                          "Vice President",
                                          "Accountant",
                                          "Engineer"};
const std::vector<std::string> kOrgWords = {"Acme",     "Summit",   "Pioneer", "Lakeside",
                                            "Metro",    "Heritage", "Golden",  "Bluebird",
                                            "Keystone", "Frontier", "Harbor",  "Prairie"};
const std::vector<std::string> kOrgKinds = {"Inc.",     "LLC",       "Supply Co.",   "Associates",
                                            "Hardware", "Insurance", "Dental Group", "Bakery"};
const std::vector<std::string> kStreets = {
    "Main",     "Oak",       "Maple",   "Cedar",  "Elm",    "Washington", "Lake",
    "Hill",     "Park",      "Pine",    "Walnut", "Sunset", "Lincoln",    "Jackson",
    "Church",   "Highland",  "Mill",    "River",  "Spring", "Ridge",      "Apollo",
    "Franklin", "Jefferson", "Madison", "Forest", "Meadow", "Willow"};
const std::vector<std::string> kSuffixes = {"St", "Ave", "Rd",  "Blvd", "Dr",
                                            "Ln", "Ct",  "Way", "Pl",   "Ter"};
struct City {
    const char* name;
    const char* state;
    const char* zip3;
    const char* area;
};
const std::vector<City> kCities = {
    {"New York", "NY", "100", "212"},    {"Los Angeles", "CA", "900", "213"},
    {"Chicago", "IL", "606", "312"},     {"Houston", "TX", "770", "713"},
    {"Phoenix", "AZ", "850", "602"},     {"Philadelphia", "PA", "191", "215"},
    {"San Antonio", "TX", "782", "210"}, {"San Diego", "CA", "921", "619"},
    {"Dallas", "TX", "752", "214"},      {"Dayton", "OH", "454", "937"},
    {"Columbus", "OH", "432", "614"},    {"Seattle", "WA", "981", "206"},
    {"Denver", "CO", "802", "303"},      {"Boston", "MA", "021", "617"},
    {"Nashville", "TN", "372", "615"},   {"Portland", "OR", "972", "503"},
    {"Atlanta", "GA", "303", "404"},     {"Miami", "FL", "331", "305"},
    {"Minneapolis", "MN", "554", "612"}, {"Omaha", "NE", "681", "402"},
    {"Boise", "ID", "837", "208"},       {"Burlington", "VT", "054", "802"},
    {"Anchorage", "AK", "995", "907"},   {"Honolulu", "HI", "968", "808"}};
const std::vector<std::string> kMailHosts = {"example.com", "mail.example.net", "example.org"};
const std::vector<std::string> kCodes = {"",       "",       "VIP",       "XMAS", "CLIENT",
                                         "VENDOR", "FRIEND", "CLUB,XMAS", "PRESS"};
const std::vector<std::string> kMemoLines = {"Met at the spring trade show.",
                                             "Prefers contact by e-mail.",
                                             "Send the catalog in September.",
                                             "Renewed the membership for two years.",
                                             "Called about the invoice; paid in full.",
                                             "Do not call before 10 a.m.",
                                             "Referred by a neighbor.",
                                             "Asked for large-print mailings."};

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == '\'' || c == ' ') c = '.';
    }
    return s;
}

}  // namespace

std::vector<xbase::FieldDeclaration> addressFields() {
    using xbase::FieldType;
    return {{"LNAME", FieldType::Character, 30, 0},  {"FNAME", FieldType::Character, 30, 0},
            {"MIDDLE", FieldType::Character, 1, 0},  {"PREFIX", FieldType::Character, 12, 0},
            {"TITLE", FieldType::Character, 30, 0},  {"ORG", FieldType::Character, 30, 0},
            {"STREET", FieldType::Character, 40, 0}, {"STREET2", FieldType::Character, 40, 0},
            {"CITY", FieldType::Character, 30, 0},   {"STATE", FieldType::Character, 20, 0},
            {"ZIP", FieldType::Character, 10, 0},    {"COUNTRY", FieldType::Character, 30, 0},
            {"DATE", FieldType::Character, 15, 0},   {"PHONE", FieldType::Character, 30, 0},
            {"PHONE2", FieldType::Character, 30, 0}, {"FAX", FieldType::Character, 40, 0},
            {"EMAIL", FieldType::Character, 40, 0},  {"CODES", FieldType::Character, 30, 0},
            {"USER1", FieldType::Character, 40, 0},  {"USER2", FieldType::Character, 40, 0},
            {"ISDEL", FieldType::Logical, 1, 0},     {"TAG", FieldType::Character, 8, 0},
            {"MEMO", FieldType::Memo, 10, 0}};
}

AddressGenerator::AddressGenerator(std::uint64_t seed) : rng_(seed) {}

int AddressGenerator::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

const std::string& AddressGenerator::pick(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(uniform(0, static_cast<int>(list.size()) - 1))];
}

std::string AddressGenerator::digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + uniform(0, 9));
    return s;
}

AddressRecord AddressGenerator::next() {
    AddressRecord r;
    r.lname = pick(kLastNames);
    r.fname = pick(kFirstNames);
    r.middle = uniform(0, 2) ? std::string(1, static_cast<char>('A' + uniform(0, 25))) : "";
    r.prefix = pick(kPrefixes);
    r.title = pick(kTitles);
    if (uniform(0, 2) == 0) r.org = pick(kOrgWords) + " " + pick(kOrgKinds);
    r.street = std::to_string(uniform(1, 19999)) + " " + pick(kStreets) + " " + pick(kSuffixes);
    if (uniform(0, 5) == 0) r.street2 = (uniform(0, 1) ? "Apt " : "Suite ") + digits(3);
    const City& city = kCities[static_cast<std::size_t>(uniform(0, int(kCities.size()) - 1))];
    r.city = city.name;
    r.state = city.state;
    r.zip = std::string(city.zip3) + digits(2);
    if (uniform(0, 2) == 0) r.zip += "-" + digits(4);
    r.country = uniform(0, 9) ? "" : "USA";
    char date[9];
    std::snprintf(date, sizeof date, "%04d%02d%02d", uniform(1990, 2026), uniform(1, 12),
                  uniform(1, 28));
    r.date = date;
    r.phone = std::string("(") + city.area + ") " + digits(3) + "-" + digits(4);
    if (uniform(0, 3) == 0)
        r.phone2 = std::string("(") + city.area + ") " + digits(3) + "-" + digits(4);
    if (uniform(0, 5) == 0)
        r.fax = std::string("(") + city.area + ") " + digits(3) + "-" + digits(4);
    if (uniform(0, 1) == 0) {
        r.email = lowerAscii(r.fname.substr(0, 1) + r.lname) + "@" + pick(kMailHosts);
        std::string ascii;
        for (char c : r.email) {
            if (static_cast<unsigned char>(c) < 0x80) ascii += c;
        }
        r.email = ascii;
    }
    r.codes = pick(kCodes);
    if (uniform(0, 7) == 0) r.user1 = "Account " + digits(6);
    if (uniform(0, 4) == 0) {
        int lines = uniform(1, 4);
        for (int i = 0; i < lines; ++i) {
            if (i) r.memo += "\r\n";
            r.memo += pick(kMemoLines);
        }
    }
    return r;
}

}  // namespace vm::bench
