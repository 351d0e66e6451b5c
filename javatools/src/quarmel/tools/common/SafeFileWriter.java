package quarmel.tools.common;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Set;

/**
 * Writes a file through a temporary file in the same folder that replaces the target only
 * when it is complete, so a failure never leaves a half-written target behind. The result
 * keeps the permissions of the file it replaces; a new file is readable by its owner only
 * when it is private (a key store), else by everyone.
 */
public final class SafeFileWriter {
    @FunctionalInterface
    public interface Content {
        void writeTo(OutputStream out) throws Exception;
    }

    private SafeFileWriter() {}

    public static void write(Path target, boolean privateFile, Content content) throws Exception {
        Path folder = target.toAbsolutePath().getParent();
        if (!Files.isDirectory(folder)) {
            throw new java.io.FileNotFoundException("the target folder does not exist");
        }
        Path temporary = Files.createTempFile(folder, "." + target.getFileName(), ".tmp");
        try {
            try (OutputStream out = Files.newOutputStream(temporary)) {
                content.writeTo(out);
            }
            Files.setPosixFilePermissions(temporary, permissions(target, privateFile));
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING,
                       StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    private static Set<PosixFilePermission> permissions(Path target, boolean privateFile)
        throws IOException {
        if (Files.exists(target)) {
            return Files.getPosixFilePermissions(target);
        }
        return PosixFilePermissions.fromString(privateFile ? "rw-------" : "rw-r--r--");
    }
}
