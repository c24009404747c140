#include "address_table.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace vm::bench {

double appendAddresses(xbase::Table& table, std::uint32_t count,
                       const std::function<void(const AddressRecord&)>& observe) {
    AddressGenerator generator;
    return appendAddressRecords(
        table, count, [&generator] { return generator.next(); }, observe);
}

double appendAddressRecords(xbase::Table& table, std::uint32_t count,
                            const std::function<AddressRecord()>& next,
                            const std::function<void(const AddressRecord&)>& observe) {
    using Clock = std::chrono::steady_clock;
    auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<std::size_t> f;
    for (const char* name : {"LNAME",   "FNAME", "MIDDLE", "PREFIX", "TITLE",   "ORG",   "STREET",
                             "STREET2", "CITY",  "STATE",  "ZIP",    "COUNTRY", "DATE",  "PHONE",
                             "PHONE2",  "FAX",   "EMAIL",  "CODES",  "USER1",   "USER2", "TAG"}) {
        f.push_back(table.requireField(name));
    }
    const std::size_t isdel = table.requireField("ISDEL"), memo = table.requireField("MEMO");
    std::vector<AddressRecord> batch;
    double seconds = 0;
    table.setBulkWrite(true);
    for (std::uint32_t done = 0; done < count;) {
        batch.clear();
        for (std::uint32_t i = 0; i < 10000 && done < count; ++i, ++done) {
            batch.push_back(next());
            if (observe) observe(batch.back());
        }
        auto start = Clock::now();
        for (const auto& r : batch) {
            table.append();
            const std::string* values[] = {
                &r.lname,   &r.fname, &r.middle, &r.prefix, &r.title,   &r.org,   &r.street,
                &r.street2, &r.city,  &r.state,  &r.zip,    &r.country, &r.date,  &r.phone,
                &r.phone2,  &r.fax,   &r.email,  &r.codes,  &r.user1,   &r.user2, &r.tag};
            for (std::size_t i = 0; i < f.size(); ++i) {
                if (!values[i]->empty()) table.setString(f[i], *values[i]);
            }
            table.setLogical(isdel, r.isdel);
            if (!r.memo.empty()) table.setMemo(memo, r.memo);
        }
        seconds += secondsSince(start);
    }
    auto start = Clock::now();
    table.setBulkWrite(false);
    table.close();
    return seconds + secondsSince(start);
}

bool makeAddressTableApart(const std::filesystem::path& path, std::uint32_t count,
                           const std::function<void(const AddressRecord&)>& observe,
                           const std::function<void(const std::filesystem::path&)>& finish) {
    for (const char* ext : {".DBF", ".FPT", ".CDX"}) {
        std::filesystem::remove(std::filesystem::path(path).replace_extension(ext));
    }
    const pid_t maker = fork();
    if (maker == 0) {
        {
            xbase::Table table = xbase::Table::create(path, addressFields());
            appendAddresses(table, count, observe);
        }
        if (finish) finish(path);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(maker, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vm::bench
