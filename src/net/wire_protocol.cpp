/*
 * Archive and control payloads are built here and sent as length-prefixed messages.
 * for_each_archive_payload cuts an archive into typed chunks, and send_message frames any payload
 * with its length.
 */
#include "net/wire_protocol.h"

#include <algorithm>

#include "formats/little_endian.h"

void for_each_archive_payload(const std::vector<uint8_t>& bytes,
                              const std::function<void(const std::vector<uint8_t>& payload)>& send) {
    std::vector<uint8_t> payload;
    // One buffer is reserved for a chunk plus its type byte and reused for every payload.
    payload.reserve(std::min(bytes.size(), ARCHIVE_CHUNK_SIZE) + 1);
    if (bytes.size() <= ARCHIVE_CHUNK_SIZE) {
        payload.push_back(MESSAGE_ARCHIVE);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        send(payload);
        return;
    }
    // For example, 150000 bytes go as 65535 bytes typed 2, then 65535 typed 3, then 18930 typed 4.
    // Exactly 65535 bytes would still go as a single type 1.
    for (size_t start = 0; start < bytes.size(); start += ARCHIVE_CHUNK_SIZE) {
        const size_t end = std::min(bytes.size(), start + ARCHIVE_CHUNK_SIZE);
        // The last-chunk test comes first. This loop only runs for more than one chunk, so the
        // first chunk is never also the last.
        payload.assign(1, end == bytes.size() ? MESSAGE_LAST_CHUNK
                          : start == 0        ? MESSAGE_FIRST_CHUNK
                                              : MESSAGE_MIDDLE_CHUNK);
        payload.insert(payload.end(), bytes.begin() + std::ptrdiff_t(start),
                       bytes.begin() + std::ptrdiff_t(end));
        send(payload);
    }
}

bool send_message(socket_handle socket, const uint8_t* payload, size_t size) {
    uint8_t length[4];
    // The length counts the whole payload, type byte included, but not the four length bytes
    // themselves.
    put_u32(length, uint32_t(size));
    return send_all(socket, length, sizeof length) && send_all(socket, payload, size);
}

std::vector<uint8_t> control_payload(control_value value) {
    return {MESSAGE_CONTROL, value};
}

std::vector<uint8_t> indexed_value_payload(uint8_t sub_type, int32_t value) {
    // Bytes 2 to 4 stay zero as the reserved bytes, and the value takes bytes 5 to 8.
    std::vector<uint8_t> payload(INDEXED_VALUE_PAYLOAD_SIZE, 0);
    payload[0] = MESSAGE_INDEXED_VALUE;
    payload[1] = sub_type;
    put_u32(payload.data() + 5, uint32_t(value));
    return payload;
}

std::vector<uint8_t> taken_over_payload(const std::string& by) {
    std::vector<uint8_t> payload{MESSAGE_TAKEN_OVER};
    // Cutting the address to ARCHIVE_CHUNK_SIZE bytes keeps the payload, with its type byte,
    // within MESSAGE_BUFFER_SIZE.
    payload.insert(payload.end(), by.begin(),
                   by.begin() + std::ptrdiff_t(std::min(by.size(), ARCHIVE_CHUNK_SIZE)));
    return payload;
}
