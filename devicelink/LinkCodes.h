#pragma once
// Result codes of the device link. Every code is 256 or more, so a routine
// that returns either a received byte (0 to 255) or a code can be read by
// comparing with 256.

enum LinkCode : unsigned {
    LINK_OK = 0x1FFF,
    LINK_NO_DATA = 0x1F00,          // fewer bytes moved than asked
    LINK_NO_BLOCK_END = 0x1F01,     // the byte after a block was not 'e'
    LINK_BLOCK_DATA = 0x1F03,       // the data part of a block failed
    LINK_CHECKSUM_FAILED = 0x1F04,  // a step of a checksum dialogue failed
    LINK_RECEIVE = 0x1F10,          // wrong handshake reply or unknown device type
    LINK_WRITE = 0x1F11,            // the modem lines never came up, or a write failed
    LINK_FAILED = 0x1000,           // a whole connection operation failed
};
