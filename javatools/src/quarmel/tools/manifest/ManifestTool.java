package quarmel.tools.manifest;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import quarmel.tools.common.SafeFileWriter;
import quarmel.tools.common.ToolFailure;

/**
 * Rewrites texts of a compiled Android manifest:
 * <pre>
 *   IN OUT PACKAGE PI APPNAME AI APPNAME SI VERSIONNAME VI [ID] SV
 * </pre>
 * IN/AndroidManifest.xml is read, the strings numbered PI, AI, SI and VI of its string pool
 * become PACKAGE, the two APPNAMEs and VERSIONNAME, and the result is written to
 * OUT/AndroidManifest.xml. SV is the number of the string that carries the advertising
 * publisher id; 0 means the manifest has none. When SV is above 0 and ID is given (an empty
 * ID may be left out, leaving eleven arguments) string SV becomes ID; otherwise ID is not
 * used. Every failure prints a line holding "Exception", writes nothing and ends with exit
 * status 1.
 */
public final class ManifestTool {
    private static final String FILE_NAME = "AndroidManifest.xml";
    private static final int XML_TYPE = 0x0003;
    private static final int CHUNK_HEADER_SIZE = 8;

    private ManifestTool() {}

    public static void main(String[] args) {
        try {
            rewrite(args);
        } catch (Throwable failure) {
            ToolFailure.report("Manifest Exception", failure);
        }
    }

    private static void rewrite(String[] args) throws Exception {
        if (args.length != 11 && args.length != 12) {
            throw new IllegalArgumentException(
                "expected 11 or 12 arguments, got " + args.length);
        }
        String publisherId = args.length == 12 ? args[10] : "";
        int serviceIndex = index(args[args.length - 1]);

        ByteBuffer file = ByteBuffer.wrap(Files.readAllBytes(Path.of(args[0], FILE_NAME)))
                              .order(ByteOrder.LITTLE_ENDIAN);
        int poolStart = checkLayout(file);
        int poolSize = file.getInt(poolStart + 4);
        StringPool pool = StringPool.decode(file.slice(poolStart, poolSize).order(ByteOrder.LITTLE_ENDIAN));
        for (int i = 2; i <= 8; i += 2) {
            pool.replace(index(args[i + 1]), args[i]);
        }
        if (serviceIndex > 0 && !publisherId.isEmpty()) {
            pool.replace(serviceIndex, publisherId);
        }

        byte[] newPool = pool.encode();
        byte[] rest = Arrays.copyOfRange(file.array(), poolStart + poolSize, file.limit());
        ByteBuffer result = ByteBuffer.allocate(poolStart + newPool.length + rest.length)
                                .order(ByteOrder.LITTLE_ENDIAN);
        result.put(file.array(), 0, poolStart).put(newPool).put(rest);
        result.putInt(4, result.capacity());
        SafeFileWriter.write(Path.of(args[1], FILE_NAME), false, out -> out.write(result.array()));
        System.out.println(FILE_NAME + " rewritten: " + pool.size() + " strings in its pool.");
    }

    /**
     * Checks the file's chunk structure: an XML chunk as large as the file whose first inner
     * chunk is the string pool, followed by chunks that fill the file exactly. Returns the
     * position of the string pool.
     */
    private static int checkLayout(ByteBuffer file) {
        StringPool.require(file.limit() >= CHUNK_HEADER_SIZE, "file size");
        int headerSize = Short.toUnsignedInt(file.getShort(2));
        StringPool.require(Short.toUnsignedInt(file.getShort(0)) == XML_TYPE, "file type");
        StringPool.require(file.getInt(4) == file.limit(), "file size");
        StringPool.require(headerSize >= CHUNK_HEADER_SIZE && headerSize <= file.limit(), "file header");
        int position = headerSize;
        while (position < file.limit()) {
            StringPool.require(file.limit() - position >= CHUNK_HEADER_SIZE, "chunk header");
            int chunkHeader = Short.toUnsignedInt(file.getShort(position + 2));
            int chunkSize = file.getInt(position + 4);
            StringPool.require(chunkHeader >= CHUNK_HEADER_SIZE && chunkSize >= chunkHeader
                                   && chunkSize <= file.limit() - position,
                               "chunk size");
            position += chunkSize;
        }
        StringPool.require(file.limit() > headerSize
                               && Short.toUnsignedInt(file.getShort(headerSize)) == StringPool.TYPE,
                           "string pool position");
        return headerSize;
    }

    private static int index(String text) {
        int number = Integer.parseInt(text);
        if (number < 0) {
            throw new IllegalArgumentException("string numbers are not negative");
        }
        return number;
    }
}
