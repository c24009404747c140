#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "xbase/field.h"

namespace vm::bench {

// One synthetic address record, values as the address file holds them.
struct AddressRecord {
    std::string lname, fname, middle, prefix, title, org, street, street2, city, state, zip,
        country, date, phone, phone2, fax, email, codes, user1, user2, tag, memo;
    bool isdel = false;
};

// The 23 fields of an address file at their default widths.
std::vector<xbase::FieldDeclaration> addressFields();

// Realistic US name-and-address records from a fixed seed: the same seed
// gives the same records on every machine.
class AddressGenerator {
public:
    explicit AddressGenerator(std::uint64_t seed = 1997);
    AddressRecord next();

private:
    const std::string& pick(const std::vector<std::string>& list);
    std::string digits(int n);
    int uniform(int low, int high);

    std::mt19937_64 rng_;
};

}  // namespace vm::bench
