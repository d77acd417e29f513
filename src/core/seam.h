#pragma once
// A seam is a table of function pointers through which one subsystem calls another that it may not
// include, or that a test must be able to replace. A test changes entries of a table for its own
// duration only: the guard keeps the table as it was and puts it back when it goes.
#include <cstring>
#include <type_traits>
#include <vector>

template <class Table>
class seam_guard {
  public:
    explicit seam_guard(Table& table) : table_(table), saved_(table) {}
    ~seam_guard() { table_ = saved_; }
    seam_guard(const seam_guard&) = delete;
    seam_guard& operator=(const seam_guard&) = delete;

  private:
    Table& table_;
    Table saved_;
};

// The entries of a table left null, by their place in it (0 for the first). A table holds nothing but
// function pointers, so each pointer-sized slot is one entry.
template <class Table>
std::vector<size_t> unbound_entries(const Table& table) {
    using entry = void (*)();
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) % sizeof(entry) == 0,
                  "a seam holds function pointers only");
    std::vector<size_t> unbound;
    for (size_t i = 0; i < sizeof(Table) / sizeof(entry); ++i) {
        entry e;
        std::memcpy(&e, reinterpret_cast<const char*>(&table) + i * sizeof(entry), sizeof(entry));
        if (!e) unbound.push_back(i);
    }
    return unbound;
}
