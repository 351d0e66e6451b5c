package quarmel.tools.keytool;

import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyPair;
import java.security.KeyPairGenerator;
import java.security.KeyStore;
import java.security.MessageDigest;
import java.security.cert.Certificate;
import java.time.ZoneId;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HexFormat;
import java.util.List;
import java.util.Set;
import quarmel.tools.common.KeyStores;
import quarmel.tools.common.SafeFileWriter;
import quarmel.tools.common.ToolArguments;
import quarmel.tools.common.ToolFailure;

/**
 * The program's key and certificate tool. Commands:
 * <pre>
 *   -genkey -v -keystore STORE -alias ALIAS -keyalg RSA -keysize BITS -validity DAYS
 *           -keypass PASS -storepass PASS -dname NAME
 *   -list -keystore STORE -storepass PASS
 *   -keypasswd -alias ALIAS -keypass KEYPASS -new KEYPASS -storepass PASS -keystore STORE
 * </pre>
 * Passwords left out of the command line are read on standard input (see ToolArguments).
 * -keypasswd only tests the passwords: it opens the store and recovers the key, and never
 * changes the key's password. Every failure prints a line holding "Exception" and ends with
 * exit status 1; nothing else printed ever holds it, so no value from the command line is
 * echoed.
 */
public final class KeyTool {
    private static final int MIN_PASSWORD_LENGTH = 6;
    private static final Set<String> VALUE_OPTIONS = Set.of("-keystore", "-alias", "-keyalg",
        "-keysize", "-validity", "-keypass", "-storepass", "-dname", "-new", "-storetype");
    private static final Set<String> FLAGS =
        Set.of("-genkey", "-genkeypair", "-list", "-keypasswd", "-v");

    private KeyTool() {}

    public static void main(String[] args) {
        try {
            ToolArguments arguments = new ToolArguments(args, VALUE_OPTIONS, FLAGS);
            if (!arguments.positional().isEmpty()) {
                throw new IllegalArgumentException("unexpected argument on the command line");
            }
            if (arguments.has("-genkey") || arguments.has("-genkeypair")) {
                createKey(arguments);
            } else if (arguments.has("-list")) {
                list(arguments);
            } else if (arguments.has("-keypasswd")) {
                testKeyPassword(arguments);
            } else {
                throw new IllegalArgumentException("no command: -genkey, -list or -keypasswd");
            }
        } catch (Throwable failure) {
            ToolFailure.report("KeyTool Exception", failure);
        }
    }

    private static void createKey(ToolArguments arguments) throws Exception {
        Path storePath = Path.of(arguments.value("-keystore"));
        String alias = arguments.value("-alias");
        String storePassword = arguments.value("-storepass");
        String keyPassword = arguments.valueOr("-keypass", storePassword);
        int keySize = positiveNumber(arguments.valueOr("-keysize", "2048"), "key size");
        int days = positiveNumber(arguments.value("-validity"), "validity");
        if (!arguments.valueOr("-keyalg", "RSA").equalsIgnoreCase("RSA")) {
            throw new IllegalArgumentException("only RSA keys are made");
        }
        requireLength(storePassword, "key store password");
        requireLength(keyPassword, "key password");
        if (alias.isEmpty()) {
            throw new IllegalArgumentException("the alias is empty");
        }
        var subject = DistinguishedName.parse(arguments.value("-dname"));

        KeyStore store = openOrCreate(storePath, storePassword, arguments);
        if (store.containsAlias(alias)) {
            throw new IllegalArgumentException("the key store already holds an entry of that alias");
        }
        KeyPairGenerator generator = KeyPairGenerator.getInstance("RSA");
        generator.initialize(keySize);
        KeyPair keys = generator.generateKeyPair();
        Certificate certificate = SelfSignedCertificate.create(keys, subject, days);
        store.setKeyEntry(alias, keys.getPrivate(), keyPassword.toCharArray(),
                          new Certificate[] {certificate});

        Path folder = storePath.toAbsolutePath().getParent();
        if (folder != null) {
            Files.createDirectories(folder);
        }
        SafeFileWriter.write(storePath, true, out -> store.store(out, storePassword.toCharArray()));
        if (arguments.has("-v")) {
            System.out.printf("Generated a %d bit RSA key pair and a self-signed certificate "
                                  + "(SHA256withRSA) valid for %d days.%n",
                              keySize, days);
            System.out.println("Stored the key in the key store (" + store.getType() + ").");
        }
    }

    private static KeyStore openOrCreate(Path path, String password, ToolArguments arguments)
        throws Exception {
        if (Files.exists(path)) {
            return KeyStores.open(path.toString(), password);
        }
        KeyStore store = KeyStore.getInstance(arguments.valueOr("-storetype", "PKCS12"));
        store.load(null, null);
        return store;
    }

    /** One line per entry, beginning with its alias and a comma; no other line holds one. */
    private static void list(ToolArguments arguments) throws Exception {
        KeyStore store = KeyStores.open(arguments.value("-keystore"), arguments.value("-storepass"));
        List<String> aliases = new ArrayList<>(Collections.list(store.aliases()));
        Collections.sort(aliases);
        System.out.println("Keystore type: " + store.getType());
        System.out.println();
        System.out.println("Your keystore contains " + aliases.size()
                           + (aliases.size() == 1 ? " entry" : " entries"));
        for (String alias : aliases) {
            System.out.println();
            System.out.println(alias + ", "
                               + store.getCreationDate(alias).toInstant()
                                     .atZone(ZoneId.systemDefault()).toLocalDate()
                               + ", " + entryKind(store, alias) + ",");
            Certificate certificate = store.getCertificate(alias);
            if (certificate != null) {
                System.out.println("Certificate fingerprint (SHA-256): " + fingerprint(certificate));
            }
        }
    }

    private static String entryKind(KeyStore store, String alias) throws Exception {
        if (store.entryInstanceOf(alias, KeyStore.PrivateKeyEntry.class)) {
            return "PrivateKeyEntry";
        }
        return store.isCertificateEntry(alias) ? "trustedCertEntry" : "SecretKeyEntry";
    }

    private static String fingerprint(Certificate certificate) throws Exception {
        byte[] digest = MessageDigest.getInstance("SHA-256").digest(certificate.getEncoded());
        return HexFormat.ofDelimiter(":").withUpperCase().formatHex(digest);
    }

    private static void testKeyPassword(ToolArguments arguments) throws Exception {
        String keyPassword = arguments.value("-keypass");
        if (!arguments.valueOr("-new", keyPassword).equals(keyPassword)) {
            throw new UnsupportedOperationException("key passwords are tested, never changed");
        }
        KeyStore store = KeyStores.open(arguments.value("-keystore"), arguments.value("-storepass"));
        KeyStores.privateKey(store, arguments.value("-alias"), keyPassword);
        System.out.println("The key password is right; it stays unchanged.");
    }

    private static int positiveNumber(String text, String what) {
        int number = Integer.parseInt(text);
        if (number <= 0) {
            throw new IllegalArgumentException("the " + what + " must be positive");
        }
        return number;
    }

    private static void requireLength(String password, String what) {
        if (password.length() < MIN_PASSWORD_LENGTH) {
            throw new IllegalArgumentException(
                "the " + what + " must be at least " + MIN_PASSWORD_LENGTH + " characters");
        }
    }
}
