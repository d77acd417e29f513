#pragma once
// The message frame between a controller and its display machines: a 32-bit little-endian payload
// length, then the payload, whose first byte is the message type. Only the controller sends types 1
// to 6; a display machine sends one message alone, type 7, to the controller it lets go for another.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/socket.h"

enum message_type : uint8_t {
    MESSAGE_ARCHIVE = 1,      // a whole archive
    MESSAGE_FIRST_CHUNK = 2,  // the first chunk of a large archive
    MESSAGE_MIDDLE_CHUNK = 3,
    MESSAGE_LAST_CHUNK = 4,
    MESSAGE_CONTROL = 5,        // one control byte
    MESSAGE_INDEXED_VALUE = 6,  // sub-type, three reserved bytes, 32-bit value
    MESSAGE_TAKEN_OVER = 7      // display machine to its replaced controller: the new one's address
};

enum control_value : uint8_t { CONTROL_READY = 1, CONTROL_EXIT = 2 };
// Sub-type of an indexed value: the receiving display machine's index.
constexpr uint8_t INDEXED_VALUE_MACHINE_INDEX = 0;

// The data bytes of one archive message; a payload adds its type byte.
constexpr size_t ARCHIVE_CHUNK_SIZE = 65535;
constexpr size_t MESSAGE_BUFFER_SIZE = ARCHIVE_CHUNK_SIZE + 1;
constexpr size_t INDEXED_VALUE_PAYLOAD_SIZE = 9;

// The payloads an archive of `bytes` travels in, in order: one type-1 payload when it fits one,
// else chunks of ARCHIVE_CHUNK_SIZE typed 2, 3 ... 3, 4. Each is handed over before the next is built.
void for_each_archive_payload(const std::vector<uint8_t>& bytes,
                              const std::function<void(const std::vector<uint8_t>& payload)>& send);

// The length, then the payload; false unless every byte went.
bool send_message(socket_handle socket, const uint8_t* payload, size_t size);
std::vector<uint8_t> control_payload(control_value value);
std::vector<uint8_t> indexed_value_payload(uint8_t sub_type, int32_t value);
// Type 7 and the address as text, cut to fit one message.
std::vector<uint8_t> taken_over_payload(const std::string& by);
