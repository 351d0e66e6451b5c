package quarmel.tools.keytool;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.security.auth.x500.X500Principal;

/**
 * Reads the certificate owner's name. The program hands it over as
 * "CN = name OU = unit O = organisation L = city ST = state C = country " with every part
 * present and possibly empty; empty parts are left out of the certificate. Any other text is
 * taken as a standard comma-separated X.500 name ("CN=name, O=organisation").
 */
final class DistinguishedName {
    // CN, OU, O, L, ST and C, in the order of the blank-separated form.
    private static final String[] OBJECT_IDENTIFIERS = {
        "2.5.4.3", "2.5.4.11", "2.5.4.10", "2.5.4.7", "2.5.4.8", "2.5.4.6"};
    private static final int COUNTRY = 5;
    private static final Pattern BLANK_SEPARATED = Pattern.compile(
        "\\s*CN = (.*?) OU = (.*?) O = (.*?) L = (.*?) ST = (.*?) C = (.*?)\\s*", Pattern.DOTALL);
    private static final Pattern PRINTABLE = Pattern.compile("[A-Za-z0-9 '()+,\\-./:=?]*");

    private DistinguishedName() {}

    static X500Principal parse(String text) {
        Matcher parts = BLANK_SEPARATED.matcher(text);
        if (!parts.matches()) {
            return new X500Principal(text);
        }
        // Encoded directly, so no value needs escaping; the most general part comes first.
        List<byte[]> names = new ArrayList<>();
        for (int i = OBJECT_IDENTIFIERS.length - 1; i >= 0; i--) {
            String value = parts.group(i + 1).strip();
            if (!value.isEmpty()) {
                names.add(Der.tagged(0x31, Der.sequence(Der.objectIdentifier(OBJECT_IDENTIFIERS[i]),
                                                        stringValue(value, i == COUNTRY))));
            }
        }
        if (names.isEmpty()) {
            throw new IllegalArgumentException("the certificate owner's name is empty");
        }
        return new X500Principal(Der.sequence(names.toArray(new byte[0][])));
    }

    /** UTF8String, except a country written in PrintableString's letters, as X.509 asks. */
    private static byte[] stringValue(String value, boolean country) {
        boolean printable = country && PRINTABLE.matcher(value).matches();
        return Der.tagged(printable ? 0x13 : 0x0C, value.getBytes(StandardCharsets.UTF_8));
    }
}
