package quarmel.tools.jarsigner;

import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyStore;
import java.security.PrivateKey;
import java.security.cert.CertPath;
import java.security.cert.CertificateFactory;
import java.util.Arrays;
import java.util.Set;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.zip.ZipFile;
import jdk.security.jarsigner.JarSigner;
import quarmel.tools.common.KeyStores;
import quarmel.tools.common.SafeFileWriter;
import quarmel.tools.common.ToolArguments;
import quarmel.tools.common.ToolFailure;

/**
 * Signs a package in place with a JAR signature (SHA-256 digests, SHA256withRSA):
 * <pre>
 *   [-verbose] -keystore STORE -storepass PASS [-keypass KEYPASS] PACKAGE ALIAS
 * </pre>
 * A failure prints a line beginning with "jarsigner error" and leaves the package as it was.
 * Success output names neither files nor values, so it never holds the failure marks.
 */
public final class JarSignerTool {
    private static final Set<String> VALUE_OPTIONS = Set.of("-keystore", "-storepass", "-keypass");
    private static final Set<String> FLAGS = Set.of("-verbose");

    private JarSignerTool() {}

    public static void main(String[] args) {
        try {
            sign(new ToolArguments(args, VALUE_OPTIONS, FLAGS));
        } catch (Throwable failure) {
            ToolFailure.report("jarsigner error", failure);
        }
    }

    private static void sign(ToolArguments arguments) throws Exception {
        if (arguments.positional().size() != 2) {
            throw new IllegalArgumentException("expected the package and the alias");
        }
        Path packagePath = Path.of(arguments.positional().get(0));
        String alias = arguments.positional().get(1);
        String storePassword = arguments.value("-storepass");
        if (!Files.isRegularFile(packagePath)) {
            throw new java.io.FileNotFoundException("the package file does not exist");
        }

        KeyStore store = KeyStores.open(arguments.value("-keystore"), storePassword);
        PrivateKey key =
            KeyStores.privateKey(store, alias, arguments.valueOr("-keypass", storePassword));
        CertPath chain = CertificateFactory.getInstance("X.509")
                             .generateCertPath(Arrays.asList(store.getCertificateChain(alias)));

        AtomicInteger signed = new AtomicInteger();
        JarSigner signer = new JarSigner.Builder(key, chain)
                               .digestAlgorithm("SHA-256")
                               .signatureAlgorithm("SHA256withRSA")
                               .signerName(signerName(alias))
                               .eventHandler((action, file) -> signed.incrementAndGet())
                               .build();
        try (ZipFile input = new ZipFile(packagePath.toFile())) {
            SafeFileWriter.write(packagePath, false, out -> signer.sign(input, out));
        }
        if (arguments.has("-verbose")) {
            System.out.println("Signed " + signed.get()
                               + " entries with SHA-256 digests and a SHA256withRSA signature.");
        }
    }

    /** The base name of the signature files: up to eight letters, digits, '_' or '-'. */
    static String signerName(String alias) {
        StringBuilder name = new StringBuilder();
        for (char c : alias.toUpperCase(java.util.Locale.ROOT).toCharArray()) {
            if (name.length() == 8) {
                break;
            }
            boolean allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            name.append(allowed ? c : '_');
        }
        return name.length() == 0 ? "CERT" : name.toString();
    }
}
