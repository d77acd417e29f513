#pragma once
// Command records, the currency of synchronisation: tag 0, the kind byte, the id as an unsigned
// 16-bit number, then the value, all little-endian; and which executed commands write theirs, and
// when. Records are appended to the send queue on a networked controller only.
#include "formats/archive.h"
#include "script/command_types.h"

inline constexpr uint8_t COMMAND_RECORD_TAG = 0;

enum class record_timing { never, before_handler, after_handler };

// Every no-parameter id writes its record after its handler, but for the two that issue other
// commands (which write their own) and the menu back, which writes it first.
record_timing no_param_record_timing(int id);
// int, string and string list: only the ids whose effect is not made of other commands.
record_timing record_timing_of(int id, int value);
record_timing record_timing_of(int id, const std::string& value);
record_timing record_timing_of(int id, const std::vector<std::string>& value);
// A program change writes first, since it queues the program's snapshots; the stereo display modes
// stay on the machine that chose them.
record_timing record_timing_of(int id, const mode_option& value);
// Every other recorded type, every id.
template <class T>
record_timing record_timing_of(int, const T&) {
    return recorded_value<T> ? record_timing::after_handler : record_timing::never;
}

// The whole record appended to `record`. False, with nothing appended, when the id or the value
// cannot be carried (an id outside 0..65535, a text or list beyond its 16-bit count).
bool build_no_param_record(kvl_archive& record, int id);
template <class T>
requires recorded_value<T>
bool build_command_record(kvl_archive& record, int id, const T& value);

// The record queued for the display machines on a networked controller; elsewhere nothing. A command
// whose record cannot be built is not sent, with one line on stderr.
void send_no_param_command(int id);
template <class T>
requires recorded_value<T>
void send_command_record(int id, const T& value);
