package quarmel.tools.manifest;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The string pool chunk of Android's binary XML (type 0x0001): a header, the string and style
 * offset tables, the strings (UTF-8 or UTF-16, each with its length in front and a
 * terminator behind) and the style spans. It is decoded into plain strings and encoded again
 * with fresh offsets; the style spans are kept as they were.
 */
final class StringPool {
    static final int TYPE = 0x0001;
    private static final int HEADER_SIZE = 28;
    private static final int SORTED_FLAG = 0x1;
    private static final int UTF8_FLAG = 0x100;

    private final List<String> strings;
    private final int flags;
    private final int[] styleOffsets;
    private final byte[] styleData;

    private StringPool(List<String> strings, int flags, int[] styleOffsets, byte[] styleData) {
        this.strings = strings;
        this.flags = flags;
        this.styleOffsets = styleOffsets;
        this.styleData = styleData;
    }

    /** Decodes the chunk lying in chunk (position 0 at its start, little-endian). */
    static StringPool decode(ByteBuffer chunk) {
        require(chunk.limit() >= HEADER_SIZE, "string pool header");
        int headerSize = Short.toUnsignedInt(chunk.getShort(2));
        int size = chunk.getInt(4);
        int stringCount = chunk.getInt(8);
        int styleCount = chunk.getInt(12);
        int flags = chunk.getInt(16);
        int stringsStart = chunk.getInt(20);
        int stylesStart = chunk.getInt(24);
        require(headerSize >= HEADER_SIZE && size == chunk.limit(), "string pool header");
        require(stringCount >= 0 && styleCount >= 0
                    && (long) headerSize + 4L * (stringCount + (long) styleCount) <= size,
                "string pool counts");
        int stringsEnd = styleCount > 0 ? stylesStart : size;
        require(stringCount == 0 || (stringsStart > 0 && stringsStart <= stringsEnd && stringsEnd <= size),
                "string pool data bounds");

        boolean utf8 = (flags & UTF8_FLAG) != 0;
        List<String> strings = new ArrayList<>(stringCount);
        for (int i = 0; i < stringCount; i++) {
            int offset = chunk.getInt(headerSize + 4 * i);
            require(offset >= 0 && stringsStart + (long) offset < stringsEnd, "string offset");
            ByteBuffer data = chunk.duplicate().order(ByteOrder.LITTLE_ENDIAN);
            data.limit(stringsEnd).position(stringsStart + offset);
            strings.add(utf8 ? readUtf8(data) : readUtf16(data));
        }

        int[] styleOffsets = new int[styleCount];
        byte[] styleData = new byte[0];
        if (styleCount > 0) {
            require(stylesStart > 0 && stylesStart <= size, "style data bounds");
            for (int i = 0; i < styleCount; i++) {
                styleOffsets[i] = chunk.getInt(headerSize + 4 * (stringCount + i));
                require(styleOffsets[i] >= 0 && stylesStart + (long) styleOffsets[i] < size,
                        "style offset");
            }
            styleData = new byte[size - stylesStart];
            chunk.get(stylesStart, styleData);
        }
        return new StringPool(strings, flags, styleOffsets, styleData);
    }

    int size() {
        return strings.size();
    }

    void replace(int index, String value) {
        if (index < 0 || index >= strings.size()) {
            throw new IndexOutOfBoundsException(
                "string number " + index + " is outside the pool of " + strings.size() + " strings");
        }
        strings.set(index, value);
    }

    /** The chunk with fresh offsets; a replaced string may break the order, so "sorted" goes. */
    byte[] encode() {
        boolean utf8 = (flags & UTF8_FLAG) != 0;
        ByteArrayOutputStream data = new ByteArrayOutputStream();
        int[] offsets = new int[strings.size()];
        for (int i = 0; i < strings.size(); i++) {
            offsets[i] = data.size();
            data.writeBytes(utf8 ? encodeUtf8(strings.get(i)) : encodeUtf16(strings.get(i)));
        }
        while (data.size() % 4 != 0) {
            data.write(0);
        }
        int stringsStart = HEADER_SIZE + 4 * (offsets.length + styleOffsets.length);
        int stylesStart = styleOffsets.length > 0 ? stringsStart + data.size() : 0;
        int size = stringsStart + data.size() + styleData.length;

        ByteBuffer chunk = ByteBuffer.allocate(size).order(ByteOrder.LITTLE_ENDIAN);
        chunk.putShort((short) TYPE).putShort((short) HEADER_SIZE).putInt(size);
        chunk.putInt(offsets.length).putInt(styleOffsets.length).putInt(flags & ~SORTED_FLAG);
        chunk.putInt(offsets.length > 0 ? stringsStart : 0).putInt(stylesStart);
        for (int offset : offsets) {
            chunk.putInt(offset);
        }
        for (int offset : styleOffsets) {
            chunk.putInt(offset);
        }
        chunk.put(data.toByteArray()).put(styleData);
        return chunk.array();
    }

    private static String readUtf8(ByteBuffer data) {
        readUtf8Length(data); // the length in UTF-16 units, implied by the bytes
        int byteLength = readUtf8Length(data);
        require(byteLength < data.remaining(), "string length");
        byte[] bytes = new byte[byteLength];
        data.get(bytes);
        return new String(bytes, StandardCharsets.UTF_8);
    }

    private static int readUtf8Length(ByteBuffer data) {
        int first = readByte(data);
        return (first & 0x80) == 0 ? first : ((first & 0x7F) << 8) | readByte(data);
    }

    private static int readByte(ByteBuffer data) {
        require(data.remaining() >= 1, "string length");
        return Byte.toUnsignedInt(data.get());
    }

    private static int readShort(ByteBuffer data) {
        require(data.remaining() >= 2, "string length");
        return Short.toUnsignedInt(data.getShort());
    }

    private static String readUtf16(ByteBuffer data) {
        int length = readShort(data);
        if ((length & 0x8000) != 0) {
            length = ((length & 0x7FFF) << 16) | readShort(data);
        }
        require(2L * length < data.remaining(), "string length");
        char[] chars = new char[length];
        data.asCharBuffer().get(chars);
        return new String(chars);
    }

    private static byte[] encodeUtf8(String value) {
        byte[] bytes = value.getBytes(StandardCharsets.UTF_8);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        writeUtf8Length(out, value.length());
        writeUtf8Length(out, bytes.length);
        out.writeBytes(bytes);
        out.write(0);
        return out.toByteArray();
    }

    private static void writeUtf8Length(ByteArrayOutputStream out, int length) {
        if (length > 0x7FFF) {
            throw new IllegalArgumentException("a text is too long for the string pool");
        }
        if (length > 0x7F) {
            out.write(0x80 | (length >> 8));
        }
        out.write(length & 0xFF);
    }

    private static byte[] encodeUtf16(String value) {
        int length = value.length();
        ByteBuffer out = ByteBuffer.allocate(4 + 2 * length + 2).order(ByteOrder.LITTLE_ENDIAN);
        if (length > 0x7FFF) {
            out.putShort((short) (0x8000 | (length >>> 16)));
        }
        out.putShort((short) length);
        for (int i = 0; i < length; i++) {
            out.putChar(value.charAt(i));
        }
        out.putShort((short) 0);
        return java.util.Arrays.copyOf(out.array(), out.position());
    }

    static void require(boolean condition, String what) {
        if (!condition) {
            throw new IllegalArgumentException("malformed binary XML: bad " + what);
        }
    }
}
