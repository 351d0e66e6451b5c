package quarmel.tools.keytool;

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
    private static final String[] KEYWORDS = {"CN", "OU", "O", "L", "ST", "C"};
    private static final Pattern BLANK_SEPARATED = Pattern.compile(
        "\\s*CN = (.*?) OU = (.*?) O = (.*?) L = (.*?) ST = (.*?) C = (.*?)\\s*", Pattern.DOTALL);

    private DistinguishedName() {}

    static X500Principal parse(String text) {
        Matcher parts = BLANK_SEPARATED.matcher(text);
        if (!parts.matches()) {
            return new X500Principal(text);
        }
        List<String> names = new ArrayList<>();
        for (int i = 0; i < KEYWORDS.length; i++) {
            String value = parts.group(i + 1).strip();
            if (!value.isEmpty()) {
                names.add(KEYWORDS[i] + "=" + escape(value));
            }
        }
        if (names.isEmpty()) {
            throw new IllegalArgumentException("the certificate owner's name is empty");
        }
        return new X500Principal(String.join(",", names));
    }

    /** Escapes a value for a comma-separated X.500 name (RFC 4514). */
    private static String escape(String value) {
        StringBuilder escaped = new StringBuilder();
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (",+\"\\<>;=".indexOf(c) >= 0 || (i == 0 && c == '#')) {
                escaped.append('\\');
            }
            escaped.append(c);
        }
        return escaped.toString();
    }
}
