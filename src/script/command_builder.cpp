/*
 * Builds the shared command object for a row of the command table and the value parsed for it, and
 * the row's parameter type decides which command id and value type result. A row without a
 * parameter gives a kvl_command_no_param. An int value goes through int_command and a double
 * through double_command, because one C++ type serves several parameter types. Any other value
 * type must match its row's parameter kind exactly. Time-of-day and date values are redirected to
 * fixed ids. Every mismatch throws std::invalid_argument with an empty message.
 */
#include "script/command_builder.h"

#include <stdexcept>
#include <type_traits>

#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "script/keywords.h"

namespace {

template <class T>
std::shared_ptr<kvl_command_base> make(int id, const T& value) {
    return std::make_shared<kvl_command<T>>(id, value);
}

[[noreturn]] void reject() {
    throw std::invalid_argument("");
}

// The animated change outside sequences, else the mode set at once.
std::shared_ptr<kvl_command_base> object_command(const command_bind& row, int mode, int change_id, int index,
                                                 bool in_sequence) {
    // Only a row whose own id is the change command, used outside a sequence, starts the animated
    // change. For example, a ChangeTarget row with index 5 gives COMMAND_CHANGE_TARGET(5), but the
    // same row inside a sequence gives COMMAND_SET_MODE {TARGET, 5}.
    if (!in_sequence && row.command_id == change_id) return make(change_id, index);
    return make(COMMAND_SET_MODE, mode_option{mode, index});
}

std::shared_ptr<kvl_command_base> int_command(const command_bind& row, int value, bool in_sequence) {
    // Plain ints and keyword values keep the row's id. Any other parameter type is handed to
    // mode_of_param_type, and the value is paired with that mode under the row's own id.
    switch (row.param_type) {
    case PARAM_INT:
    case PARAM_KEYWORD:
        return make(row.command_id, value);
    case PARAM_TARGET_NAME:
        return object_command(row, TARGET, COMMAND_CHANGE_TARGET, value, in_sequence);
    case PARAM_VIEW_TARGET_NAME:
        return object_command(row, VIEW_TARGET, COMMAND_CHANGE_VIEW_TARGET, value, in_sequence);
    default:
        return make(row.command_id, mode_option{mode_of_param_type(row.param_type), value});
    }
}

std::shared_ptr<kvl_command_base> double_command(const command_bind& row, double value) {
    switch (row.param_type) {
    case PARAM_DOUBLE:
    case PARAM_SCALE:
        return make(row.command_id, value);
    case PARAM_DATE_TIME:
        // A date-time value arrives as a JD(TT) from parse_date_time_prm and is used as it is. A
        // UT Julian date is converted first, so COMMAND_SET_TIME always receives TT.
        return make(COMMAND_SET_TIME, value);
    case PARAM_JD_UT:
        return make(COMMAND_SET_TIME, jd_ut_to_tt(value));
    default:
        // reject never returns, so no return is needed after it.
        reject();
    }
}

// The types whose parameter type is their own kind, and the id they are built with.
template <class T>
int own_kind_id(const command_bind& row) {
    // Chosen at compile time: time and date values always use their fixed ids, whatever id the row
    // names.
    if constexpr (std::is_same_v<T, kvl_time_prm>)
        return COMMAND_SET_TIME_OF_DAY;
    else if constexpr (std::is_same_v<T, kvl_date_prm>)
        return COMMAND_SET_DATE;
    else
        return row.command_id;
}

}  // namespace

std::shared_ptr<kvl_command_base> build_command(const command_bind& row) {
    // A row that takes a parameter cannot be built without a value.
    if (row.param_type != PARAM_NONE) reject();
    return std::make_shared<kvl_command_no_param>(row.command_id);
}

template <class T>
std::shared_ptr<kvl_command_base> build_command(const command_bind& row, const T& value, bool in_sequence) {
    if constexpr (std::is_same_v<T, int>) {
        return int_command(row, value, in_sequence);
    } else if constexpr (std::is_same_v<T, double>) {
        return double_command(row, value);
    } else {
        // A type with one parameter kind must meet a row of exactly that kind; a mode_option value
        // on a PARAM_INT row, for example, throws.
        if (row.param_type != command_kind<T>) reject();
        return make(own_kind_id<T>(row), value);
    }
}

// Only these value types can be linked. float has no branch of its own, so it takes the exact-kind
// path and needs a row whose parameter type is command_kind<float>.
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const int&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const double&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const float&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const std::string&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const std::vector<std::string>&,
                                                         bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&,
                                                         const std::vector<kvl_prm_pair>&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const vector2<float>&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const vector2<double>&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const vector3<double>&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const quaternion<double>&,
                                                         bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const mode_option&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const kvl_time_prm&, bool);
template std::shared_ptr<kvl_command_base> build_command(const command_bind&, const kvl_date_prm&, bool);
