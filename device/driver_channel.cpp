/*
 * Builds the byte-exact records the program sends to the mouse's kernel driver, and reads a
 * command block back the way a driver would. Every builder starts from an all-zero block stamped
 * with the mouse's tag and fills in only the fields its command uses. ReadCommandBlock undoes
 * this, accepting only a buffer of exactly the block's size that carries the tag.
 */
#include "device/driver_channel.h"

#include <cstring>

namespace q350 {

namespace {

DriverCommandBlock Block(std::uint32_t command) {
    DriverCommandBlock block;
    // Zeroing the whole record first is what makes every field a builder does not set, including
    // the three reserved ranges, arrive as zero.
    std::memset(&block, 0, sizeof(block));
    block.command = command;
    block.tag = kDriverTag;
    return block;
}

}  // namespace

DriverCommandBlock MakeRegisterBlock(std::uint32_t semaphoreHandle) {
    DriverCommandBlock block = Block(kDriverRegister);
    block.semaphore = semaphoreHandle;
    return block;
}

DriverCommandBlock MakeUnregisterBlock() {
    return Block(kDriverUnregister);
}

DriverCommandBlock MakeSetting4Block() {
    DriverCommandBlock block = Block(kDriverSetting4);
    block.param1 = kSetting4UnknownParam1;
    block.param2 = kSetting4UnknownParam2;
    return block;
}

DriverCommandBlock MakeSetting32Block() {
    DriverCommandBlock block = Block(kDriverSetting32);
    block.param3 = kSetting32UnknownParam3;
    return block;
}

DriverEventBuffer MakeEventReadBuffer() {
    DriverEventBuffer buffer;
    std::memset(&buffer, 0, sizeof(buffer));
    buffer.tag = kDriverTag;
    return buffer;
}

ReceivedCommand ReadCommandBlock(const void* bytes, std::size_t size) {
    ReceivedCommand received;
    // A null buffer, or any size other than 172 bytes, yields the default result, whose valid flag
    // is false.
    if (bytes == nullptr || size != sizeof(DriverCommandBlock)) {
        return received;
    }
    DriverCommandBlock block;
    std::memcpy(&block, bytes, sizeof(block));
    // A correctly sized block with a different tag belongs to some other device, so it is rejected
    // the same way.
    if (block.tag != kDriverTag) {
        return received;
    }
    received.valid = true;
    received.command = block.command;
    received.semaphore = block.semaphore;
    return received;
}

}  // namespace q350
