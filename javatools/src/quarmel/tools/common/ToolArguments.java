package quarmel.tools.common;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Command-line arguments of the form "-name value", "-flag" and plain positional values.
 * The caller names the options that take a value and the flags it accepts; anything else
 * starting with a dash is refused, and "--" ends the options: every argument after it is
 * positional, even one starting with a dash.
 *
 * <p>Passwords (-storepass, -keypass, -new) left out of the command line are read from
 * standard input, where other users cannot see them: one line per password, the option's
 * name, one blank and the value up to the end of the line, in UTF-8.
 */
public final class ToolArguments {
    private static final Set<String> SECRET_OPTIONS = Set.of("-storepass", "-keypass", "-new");

    private final Map<String, String> values = new HashMap<>();
    private final Set<String> valueOptions;
    private final Set<String> flags;
    private final List<String> flagsSeen = new ArrayList<>();
    private final List<String> positional = new ArrayList<>();
    private Map<String, String> secrets;

    public ToolArguments(String[] args, Set<String> valueOptions, Set<String> flags) {
        this.valueOptions = valueOptions;
        this.flags = flags;
        boolean options = true;
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (options && arg.equals("--")) {
                options = false;
            } else if (!options || !arg.startsWith("-") || arg.length() == 1) {
                positional.add(arg);
            } else if (valueOptions.contains(arg)) {
                if (i + 1 >= args.length) {
                    throw new IllegalArgumentException("option " + arg + " needs a value");
                }
                if (values.put(arg, args[++i]) != null) {
                    throw new IllegalArgumentException("option " + arg + " is given twice");
                }
            } else if (flags.contains(arg)) {
                flagsSeen.add(arg);
            } else {
                throw new IllegalArgumentException("unknown option " + arg);
            }
        }
    }

    public boolean has(String flag) {
        if (!flags.contains(flag)) {
            throw new IllegalStateException("not a flag: " + flag);
        }
        return flagsSeen.contains(flag);
    }

    public String value(String option) {
        String value = lookup(option);
        if (value == null) {
            throw new IllegalArgumentException("option " + option + " is missing");
        }
        return value;
    }

    public String valueOr(String option, String fallback) {
        String value = lookup(option);
        return value == null ? fallback : value;
    }

    public List<String> positional() {
        return positional;
    }

    private String lookup(String option) {
        String value = values.get(option);
        if (value != null || !SECRET_OPTIONS.contains(option) || !valueOptions.contains(option)) {
            return value;
        }
        return secrets().get(option);
    }

    /** The passwords on standard input, read once, when the first one is asked for. */
    private Map<String, String> secrets() {
        if (secrets == null) {
            secrets = new HashMap<>();
            BufferedReader input =
                new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
            try {
                for (String line = input.readLine(); line != null; line = input.readLine()) {
                    int blank = line.indexOf(' ');
                    String name = blank < 0 ? line : line.substring(0, blank);
                    if (!SECRET_OPTIONS.contains(name) || !valueOptions.contains(name)) {
                        throw new IllegalArgumentException("unknown line on standard input");
                    }
                    String value = blank < 0 ? "" : line.substring(blank + 1);
                    if (secrets.put(name, value) != null || values.containsKey(name)) {
                        throw new IllegalArgumentException("option " + name + " is given twice");
                    }
                }
            } catch (IOException failure) {
                throw new UncheckedIOException(failure);
            }
        }
        return secrets;
    }
}
