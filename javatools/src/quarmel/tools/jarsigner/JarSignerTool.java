package quarmel.tools.jarsigner;

import com.android.apksig.ApkSigner;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyStore;
import java.security.PrivateKey;
import java.security.cert.CertPath;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.zip.ZipFile;
import jdk.security.jarsigner.JarSigner;
import quarmel.tools.common.KeyStores;
import quarmel.tools.common.SafeFileWriter;
import quarmel.tools.common.ToolArguments;
import quarmel.tools.common.ToolFailure;

/**
 * Signs a package in place:
 * <pre>
 *   [-verbose] -keystore STORE -storepass PASS [-keypass KEYPASS] PACKAGE ALIAS
 * </pre>
 * An Android package (.apk) gets the APK signature schemes v1 (JAR), v2 and v3 from Android's
 * signing library, which keeps stored entries 4-byte aligned. An App Bundle (.aab) gets the
 * JAR signature only (SHA-256 digests, SHA256withRSA), as bundles carry it.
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

        String name = signerName(alias);
        String done = isBundle(packagePath) ? signJar(packagePath, key, chain, name)
                                            : signApk(packagePath, key, chain, name);
        if (arguments.has("-verbose")) {
            System.out.println(done);
        }
    }

    static boolean isBundle(Path packagePath) {
        return packagePath.getFileName().toString().toLowerCase(Locale.ROOT).endsWith(".aab");
    }

    private static String signJar(Path packagePath, PrivateKey key, CertPath chain, String name)
        throws Exception {
        AtomicInteger signed = new AtomicInteger();
        JarSigner signer = new JarSigner.Builder(key, chain)
                               .digestAlgorithm("SHA-256")
                               .signatureAlgorithm("SHA256withRSA")
                               .signerName(name)
                               .eventHandler((action, file) -> signed.incrementAndGet())
                               .build();
        try (ZipFile input = new ZipFile(packagePath.toFile())) {
            SafeFileWriter.write(packagePath, false, out -> signer.sign(input, out));
        }
        return "Signed " + signed.get()
            + " entries with SHA-256 digests and a SHA256withRSA signature.";
    }

    private static String signApk(Path packagePath, PrivateKey key, CertPath chain, String name)
        throws Exception {
        List<X509Certificate> certificates = new ArrayList<>();
        for (Certificate certificate : chain.getCertificates()) {
            certificates.add((X509Certificate) certificate);
        }
        ApkSigner.SignerConfig signerConfig =
            new ApkSigner.SignerConfig.Builder(name, key, certificates).build();
        // The library writes a file of its own; the package is replaced only by a whole one.
        File folder = packagePath.toAbsolutePath().getParent().toFile();
        File signed = File.createTempFile(".signed", ".apk", folder);
        try {
            new ApkSigner.Builder(List.of(signerConfig))
                .setInputApk(packagePath.toFile())
                .setOutputApk(signed)
                .setV1SigningEnabled(true)
                .setV2SigningEnabled(true)
                .setV3SigningEnabled(true)
                .setCreatedBy("Quarmel")
                .build()
                .sign();
            SafeFileWriter.write(packagePath, false, out -> Files.copy(signed.toPath(), out));
        } finally {
            Files.deleteIfExists(signed.toPath());
        }
        return "Signed with the APK signature schemes v1, v2 and v3.";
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
