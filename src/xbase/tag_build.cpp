#include "tag_build.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "cdx_writer.h"
#include "index_key.h"
#include "key_sorter.h"
#include "tag_filter.h"

namespace xbase {
namespace {

// Runs tasks on a few threads; the thread that waits for them works too.
class TaskPool {
public:
    explicit TaskPool(int threads) {
        for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
    }
    ~TaskPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // A task learns which thread runs it: 0 for the waiting one, then 1, 2...
    using Task = std::function<void(int thread)>;
    void submit(Task task) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            ++pending_;
        }
        wake_.notify_one();
    }

    // Works through the queue until every submitted task has finished,
    // calling `between` on this thread each time one finishes. The first
    // failure drops the tasks not yet started and is rethrown here once the
    // running ones are done, so nothing runs on after this returns.
    void wait(const std::function<void()>& between) {
        std::unique_lock lock(mutex_);
        while (pending_ > 0) {
            if (!queue_.empty() && !failure_) {
                Task task = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                run(task, 0);
                lock.lock();
            } else {
                finished_.wait(lock);
            }
            if (!failure_ && between) {
                lock.unlock();
                try {
                    between();
                } catch (...) {
                    fail(std::current_exception());
                }
                lock.lock();
            }
        }
        if (failure_) {
            std::exception_ptr failure = failure_;
            failure_ = nullptr;
            std::rethrow_exception(failure);
        }
    }

    // Drops the tasks not yet started and waits for the running ones,
    // forgetting any failure: for leaving on an error already thrown.
    void drain() noexcept {
        std::unique_lock lock(mutex_);
        pending_ -= queue_.size();
        queue_.clear();
        finished_.wait(lock, [this] { return pending_ == 0; });
        failure_ = nullptr;
    }

private:
    void fail(std::exception_ptr failure) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = failure;
        pending_ -= queue_.size();
        queue_.clear();
    }
    void run(Task& task, int thread) {
        try {
            task(thread);
        } catch (...) {
            fail(std::current_exception());
        }
        {
            std::lock_guard lock(mutex_);
            --pending_;
        }
        finished_.notify_all();
    }
    void work(int thread) {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            run(task, thread);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Task> queue_;
    std::size_t pending_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Reports whole percentages as work units are done, never going back and
// keeping 100 for the very end.
class ProgressMeter {
public:
    ProgressMeter(const ProgressFn& fn, std::uint64_t total) : fn_(fn), total_(total) { report(0); }
    void advance(std::uint64_t units) {
        done_ += units;
        if (total_ > 0) report(static_cast<int>(std::min<std::uint64_t>(99, done_ * 100 / total_)));
    }
    void finish() { report(100); }

private:
    void report(int percent) {
        if (percent <= last_) return;
        last_ = percent;
        if (fn_) fn_(percent);
    }
    const ProgressFn& fn_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    int last_ = -1;
};

// One tag on its way into the file: keys gathered by a scan, sorted, laid
// out as a tree, written.
struct TagJob {
    TagInfo info;
    KeyBuilder keys;
    TagFilter filter;
    std::unique_ptr<KeySorter> sorter;
    std::optional<TreeBuilder> tree;
};

struct Group {
    std::size_t first, last;  // tags [first, last)
};

// Progress weights, from measured builds: sorting and laying out a tag
// counts one unit per record; a scan about as much as the tags it keys,
// plus one for the read.
std::uint64_t scanUnits(const Group& g, std::uint64_t records) {
    return records * (1 + (g.last - g.first));
}

bool validTagName(const std::string& name) {
    if (name.empty() || name.size() > 10) return false;
    if (name[0] >= '0' && name[0] <= '9') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Checks names and compiles every key expression, before anything is written.
std::vector<TagJob> prepare(const Table& table, const std::vector<TagDefinition>& tags) {
    std::vector<TagJob> jobs;
    jobs.reserve(tags.size());
    std::vector<std::string> names;
    for (const TagDefinition& tag : tags) {
        if (!validTagName(tag.name)) {
            throw Error(Error::Kind::State,
                        "\"" + tag.name +
                            "\" cannot name a tag: use 1 to 10 letters, digits or underscores");
        }
        names.push_back(tagDirectoryKey(tag.name));
        KeyBuilder keys(tag.expression, table.layout(), table.codePage());
        if (tag.expression.size() > 500) {
            throw ExpressionError("The key expression is too long for an index", 501);
        }
        TagFilter filter(tag.forExpression, table.layout(), table.codePage());
        // Both expressions share the header's 512-byte pool, each with its end.
        if (tag.expression.size() + tag.forExpression.size() + 2 > 512) {
            throw ExpressionError("The FOR expression is too long for an index",
                                  510 - tag.expression.size());
        }
        TagInfo info{tagDirectoryKey(tag.name), tag.expression, keys.keyLength(), keys.trailByte()};
        while (!info.name.empty() && info.name.back() == ' ') info.name.pop_back();
        info.forExpression = tag.forExpression;
        info.unique = tag.unique;
        info.descending = tag.descending;
        jobs.push_back(
            {std::move(info), std::move(keys), std::move(filter), nullptr, std::nullopt});
    }
    std::sort(names.begin(), names.end());
    const auto repeated = std::adjacent_find(names.begin(), names.end());
    if (repeated != names.end()) {
        throw Error(Error::Kind::State, "Two tags are named " + *repeated);
    }
    return jobs;
}

// Consecutive tags whose keys take at most `cap` bytes per record together
// (a tag over the cap on its own).
std::vector<Group> splitAt(const std::vector<std::uint64_t>& costs, std::uint64_t cap) {
    std::vector<Group> groups;
    std::uint64_t used = 0;
    for (std::size_t t = 0; t < costs.size(); ++t) {
        if (groups.empty() || used + costs[t] > cap) {
            groups.push_back({t, t + 1});
            used = costs[t];
        } else {
            groups.back().last = t + 1;
            used += costs[t];
        }
    }
    return groups;
}

// Groups of consecutive tags whose keys fit the budget, so the file keeps
// the tags in the order given: as few groups as the budget allows, as even
// as they can be, since the largest group sets the memory taken.
std::vector<Group> planGroups(const std::vector<TagJob>& jobs, std::uint64_t records,
                              std::size_t budget, int threads) {
    // Each sorting thread keeps its working room for the whole build.
    const std::uint64_t sortRoom = std::uint64_t(threads) * KeySorter::sortBytesPerEntry();
    std::vector<std::uint64_t> costs;
    for (const TagJob& job : jobs) costs.push_back(KeySorter::bytesPerEntry(job.info.keyLength));
    const std::uint64_t perRecord = budget / std::max<std::uint64_t>(1, records);
    const std::uint64_t cap = perRecord > sortRoom ? perRecord - sortRoom : 0;
    const std::size_t fewest = splitAt(costs, cap).size();
    // The smallest cap that needs no more groups.
    std::uint64_t low = 0, high = cap;
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (splitAt(costs, mid).size() <= fewest) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return splitAt(costs, high);
}

// Gathers the keys of a group's tags in one pass over the table. The
// scanning thread copies records into batches; the pool builds their keys,
// split between the threads by tag, one batch while the next is copied.
// Keys of the general shape may read memos, so they are built on the
// scanning thread as records pass.
class GroupScan {
public:
    GroupScan(std::vector<TagJob>& jobs, TaskPool& pool, std::size_t recordLength)
        : jobs_(jobs),
          pool_(pool),
          recordLength_(std::max<std::size_t>(1, recordLength)),
          perBatch_(std::max<std::size_t>(64, kBatchBytes / recordLength_)) {
        for (Batch& b : batches_) {
            b.records = BulkMemory(perBatch_ * recordLength_);
            b.recNos.resize(perBatch_);
        }
    }

    void run(Table& table, const Group& group, ProgressMeter& progress, std::uint64_t units) {
        splitTags(group);
        const std::uint64_t expected = table.recordCount();
        constexpr std::uint32_t kReportEvery = 1u << 16;
        std::uint64_t reported = 0;
        std::uint32_t seen = 0;
        try {
            table.scan([&](const RecordView& record) {
                for (std::size_t t : here_) {
                    if (!jobs_[t].filter.admits(record)) continue;
                    jobs_[t].keys.build(record, jobs_[t].sorter->add(record.recNo));
                }
                if (!shares_.empty()) {
                    Batch& b = batches_[current_];
                    std::memcpy(b.records.data() + b.count * recordLength_, record.data,
                                recordLength_);
                    b.recNos[b.count++] = record.recNo;
                    if (b.count == perBatch_) dispatch();
                }
                if (++seen % kReportEvery == 0 && expected > 0) {
                    const std::uint64_t now =
                        units * std::min<std::uint64_t>(seen, expected) / expected;
                    progress.advance(now - std::min(now, reported));
                    reported = std::max(now, reported);
                }
                return true;
            });
            dispatch();
            pool_.wait({});
        } catch (...) {
            pool_.drain();  // no task may outlive the batches
            throw;
        }
        progress.advance(units - std::min(units, reported));
    }

private:
    static constexpr std::size_t kBatchBytes = std::size_t(8) << 20;

    struct Batch {
        BulkMemory records;
        std::vector<std::uint32_t> recNos;
        std::size_t count = 0;
    };

    // Direct tags go to shares of about equal key bytes, a few per thread so
    // that whichever thread is free takes the next. A tag with a FOR
    // expression stays here: its condition may read memos.
    void splitTags(const Group& group) {
        here_.clear();
        shares_.clear();
        const std::size_t shareCount = pool_.threads() > 1 ? 2 * pool_.threads() : 0;
        std::vector<std::size_t> direct;
        for (std::size_t t = group.first; t < group.last; ++t) {
            const bool shared =
                jobs_[t].keys.isDirect() && jobs_[t].filter.admitsAll() && shareCount > 0;
            (shared ? direct : here_).push_back(t);
        }
        if (direct.empty()) return;
        auto cost = [&](std::size_t t) { return jobs_[t].info.keyLength + 16; };
        std::stable_sort(direct.begin(), direct.end(),
                         [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
        shares_.resize(std::min(shareCount, direct.size()));
        std::vector<std::size_t> load(shares_.size(), 0);
        for (std::size_t t : direct) {
            const std::size_t lightest =
                static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
            shares_[lightest].push_back(t);
            load[lightest] += static_cast<std::size_t>(cost(t));
        }
    }

    void keyBatch(const Batch& batch, const std::vector<std::size_t>& tags) {
        for (std::size_t t : tags) {
            const KeyBuilder& keys = jobs_[t].keys;
            KeySorter& sorter = *jobs_[t].sorter;
            for (std::size_t i = 0; i < batch.count; ++i) {
                const RecordView view{batch.records.data() + i * recordLength_, batch.recNos[i],
                                      nullptr};
                keys.build(view, sorter.add(view.recNo));
            }
        }
    }

    // Hands the current batch to the pool once the one before it is keyed
    // (this thread helping), and starts filling the other.
    void dispatch() {
        pool_.wait({});
        Batch& batch = batches_[current_];
        if (batch.count == 0) return;
        for (const std::vector<std::size_t>& share : shares_) {
            pool_.submit([this, &batch, &share](int) { keyBatch(batch, share); });
        }
        current_ ^= 1;
        batches_[current_].count = 0;
    }

    std::vector<TagJob>& jobs_;
    TaskPool& pool_;
    std::size_t recordLength_;
    std::size_t perBatch_;
    std::vector<std::size_t> here_;
    std::vector<std::vector<std::size_t>> shares_;
    std::array<Batch, 2> batches_;
    std::size_t current_ = 0;
};

// Lends each tag of the group its part of the key room, which serves the
// groups one after another.
void lendKeyRoom(std::vector<TagJob>& jobs, const Group& group, std::size_t records,
                 BulkMemory& keyRoom) {
    std::size_t needed = 0;
    for (std::size_t t = group.first; t < group.last; ++t) {
        needed += KeySorter::roomFor(jobs[t].info.keyLength, records);
    }
    if (keyRoom.size() < needed) keyRoom.resize(needed);
    std::size_t at = 0;
    for (std::size_t t = group.first; t < group.last; ++t) {
        const std::size_t room = KeySorter::roomFor(jobs[t].info.keyLength, records);
        jobs[t].sorter =
            std::make_unique<KeySorter>(jobs[t].info.keyLength, keyRoom.data() + at, room);
        at += room;
    }
}

// The memory of trees already written, for the next ones: fresh memory costs
// a page fault per page, reused memory nothing.
class SpareImages {
public:
    BulkMemory take() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return {};
        BulkMemory m = std::move(spare_.back());
        spare_.pop_back();
        return m;
    }
    void give(BulkMemory m) {
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(m));
    }

private:
    std::mutex mutex_;
    std::vector<BulkMemory> spare_;
};

inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

void sortAndLayOut(TagJob& job, KeySorter::Workspace& workspace, SpareImages& spare) {
    KeySorter& sorter = *job.sorter;
    sorter.sort(workspace);
    // Laid out from offset 0 and moved into place when written, so tags can
    // be laid out in any order.
    TreeBuilder tree(job.info.keyLength, job.info.trailByte, 0, spare.take());
    // Sorted keys lie scattered in memory: ask for them a little ahead.
    constexpr std::size_t kAhead = 12;
    const std::size_t n = sorter.size();
    const std::size_t last = static_cast<std::size_t>(job.info.keyLength) - 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const char* ahead = sorter.key(i + kAhead).data();
            prefetch(ahead);
            prefetch(ahead + last);
        }
        // Equal keys come by record number: a unique tag keeps the first.
        if (job.info.unique && i > 0 && sorter.key(i) == sorter.key(i - 1)) continue;
        tree.add(sorter.key(i), sorter.recNo(i));
    }
    tree.finish();
    job.sorter.reset();
    job.tree.emplace(std::move(tree));
}

// Sorts and lays out the group's tags on the pool, longest keys first, and
// writes each tree as soon as the tags before it are written.
void buildGroup(TaskPool& pool, std::vector<KeySorter::Workspace>& workspaces, SpareImages& spare,
                std::vector<TagJob>& jobs, const Group& group, std::uint64_t records,
                CompoundIndexWriter& writer, ProgressMeter& progress) {
    std::vector<std::size_t> byCost;
    for (std::size_t t = group.first; t < group.last; ++t) byCost.push_back(t);
    std::stable_sort(byCost.begin(), byCost.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].info.keyLength > jobs[b].info.keyLength;
    });
    std::vector<std::atomic<bool>> done(group.last - group.first);
    for (std::size_t t : byCost) {
        pool.submit([&jobs, &done, &workspaces, &spare, t, first = group.first](int thread) {
            sortAndLayOut(jobs[t], workspaces[static_cast<std::size_t>(thread)], spare);
            done[t - first].store(true, std::memory_order_release);
        });
    }
    std::size_t next = group.first;
    auto writeReady = [&] {
        while (next < group.last && done[next - group.first].load(std::memory_order_acquire)) {
            TagJob& job = jobs[next++];
            writer.addTag(job.info, *job.tree);
            spare.give(job.tree->releaseStorage());
            job.tree.reset();
        }
    };
    std::size_t finished = 0;
    pool.wait([&] {
        std::size_t now = 0;
        for (const auto& d : done) now += d.load(std::memory_order_acquire) ? 1 : 0;
        progress.advance((now - finished) * records);
        finished = now;
        writeReady();
    });
    writeReady();
}

}  // namespace

TagDefinition definitionOf(const TagInfo& tag) {
    TagDefinition definition(tag.name, tag.expression, tag.forExpression);
    definition.unique = tag.unique;
    definition.descending = tag.descending;
    return definition;
}

void buildCompoundIndex(Table& table, const std::filesystem::path& path,
                        const std::vector<TagDefinition>& tags, const BuildOptions& options) {
    std::vector<TagJob> jobs = prepare(table, tags);
    const std::uint64_t records = table.recordCount();
    const int threads = std::clamp(options.threads, 1, 64);
    const std::vector<Group> groups = planGroups(jobs, records, options.memoryBudget, threads);
    std::uint64_t total = records * jobs.size();
    for (const Group& g : groups) total += scanUnits(g, records);
    ProgressMeter progress(options.progress, total);
    CompoundIndexWriter writer(path);
    std::vector<KeySorter::Workspace> workspaces(static_cast<std::size_t>(threads));
    SpareImages spare;
    BulkMemory keyRoom;
    TaskPool pool(threads);
    GroupScan scan(jobs, pool, static_cast<std::size_t>(table.layout().recordLength()));
    for (const Group& group : groups) {
        lendKeyRoom(jobs, group, records, keyRoom);
        scan.run(table, group, progress, scanUnits(group, records));
        buildGroup(pool, workspaces, spare, jobs, group, records, writer, progress);
    }
    writer.commit();
    progress.finish();
}

}  // namespace xbase
